#pragma once

#include <algorithm>
#include <cstdint>

namespace vell {

// A rectangle as the component library gives one: Right and Bottom are
// one past the last column and row.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int32_t Width() const noexcept { return Right - Left; }
    constexpr std::int32_t Height() const noexcept { return Bottom - Top; }
    constexpr bool IsEmpty() const noexcept { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// One pixel of a picture, by column and row.
struct TPixelAt {
    std::int32_t X;
    std::int32_t Y;
};

constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) noexcept
{
    return {left, top, right, bottom};
}

// The area both rectangles cover; empty when they do not meet.
constexpr TRect Intersect(const TRect& a, const TRect& b) noexcept
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// Whether `inner` is not empty and lies wholly within `outer`.
constexpr bool Covers(const TRect& outer, const TRect& inner) noexcept
{
    return !inner.IsEmpty() && inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right
           && inner.Bottom <= outer.Bottom;
}

} // namespace vell
