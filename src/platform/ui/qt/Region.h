#pragma once

#include "platform/graphics/Rect.h"

#include <QRect>
#include <QRegion>

#include <vector>

namespace vell {

// A set of pixels, as the presentation needs it: a Qt region.
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r) : FRegion(r.Left, r.Top, r.Width(), r.Height()) {}
    explicit TRegion(const QRegion& region) : FRegion(region) {}

    const QRegion& Native() const noexcept { return FRegion; }

    TRegion& operator+=(const TRegion& other)
    {
        FRegion += other.FRegion;
        return *this;
    }
    TRegion& operator-=(const TRegion& other)
    {
        FRegion -= other.FRegion;
        return *this;
    }
    TRegion& operator&=(const TRegion& other)
    {
        FRegion &= other.FRegion;
        return *this;
    }
    void Clear() noexcept { FRegion = QRegion(); }

    bool Empty() const noexcept { return FRegion.isEmpty(); }
    // All of r (QRegion::contains asks only whether they overlap).
    bool Contains(const TRect& r) const { return (QRegion(r.Left, r.Top, r.Width(), r.Height()) - FRegion).isEmpty(); }
    friend bool operator==(const TRegion& a, const TRegion& b) { return a.FRegion == b.FRegion; }

    // The region as rectangles that do not overlap.
    std::vector<TRect> Rects() const
    {
        std::vector<TRect> rects;
        rects.reserve(static_cast<std::size_t>(FRegion.rectCount()));
        for (const QRect& r : FRegion)
            rects.push_back(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        return rects;
    }

private:
    QRegion FRegion;
};

} // namespace vell
