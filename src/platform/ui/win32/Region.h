/*
 * Keeps sets of device pixels as GDI regions, one handle per object, so that areas can be copied,
 * joined, subtracted and compared by value.
 */
#pragma once

#include "platform/graphics/Rect.h"

#include <windows.h>

#include <vector>

namespace vell {

// A set of device pixels: a GDI region that frees itself.
class TRegion {
public:
    TRegion() noexcept : FHandle(::CreateRectRgn(0, 0, 0, 0)) {}
    explicit TRegion(const TRect& r) noexcept : FHandle(::CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom)) {}
    // The default constructor runs first because CombineRgn writes into an existing region and
    // creates none.
    TRegion(const TRegion& other) noexcept : TRegion() { ::CombineRgn(FHandle, other.FHandle, nullptr, RGN_COPY); }
    TRegion& operator=(const TRegion& other) noexcept
    {
        ::CombineRgn(FHandle, other.FHandle, nullptr, RGN_COPY);
        return *this;
    }
    ~TRegion() { ::DeleteObject(FHandle); }

    HRGN Handle() const noexcept { return FHandle; }

    TRegion& operator+=(const TRegion& other) noexcept { return Combine(other, RGN_OR); }
    TRegion& operator-=(const TRegion& other) noexcept { return Combine(other, RGN_DIFF); }
    TRegion& operator&=(const TRegion& other) noexcept { return Combine(other, RGN_AND); }
    void Clear() noexcept { ::SetRectRgn(FHandle, 0, 0, 0, 0); }

    bool Empty() const noexcept
    {
        RECT box;
        return ::GetRgnBox(FHandle, &box) == NULLREGION;
    }
    bool Contains(const TRect& r) const noexcept
    {
        // What is left of r once this region is taken away is empty exactly when r lies inside it,
        // so an empty r counts as contained.
        TRegion rest(r);
        rest -= *this;
        return rest.Empty();
    }
    friend bool operator==(const TRegion& a, const TRegion& b) noexcept { return ::EqualRgn(a.FHandle, b.FHandle); }

    // The region as rectangles that do not overlap.
    std::vector<TRect> Rects() const;

private:
    // The destination is also the first operand, which CombineRgn allows, so no temporary region
    // is needed.
    TRegion& Combine(const TRegion& other, int mode) noexcept
    {
        ::CombineRgn(FHandle, FHandle, other.FHandle, mode);
        return *this;
    }

    HRGN FHandle;
};

} // namespace vell
