#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Rect.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vell {

// One copy onto a form's canvas, as CopyRect was asked for it.
struct TCanvasCopy {
    TRect Dest;
    TCanvas* Source;
    TRect SourceRect;
};

// The copies asked for outside a paint, waiting for it, in the order they
// were made. Both backends keep the area they wait over in their own
// toolkit's region.
class TPendingCopies {
public:
    // Adds `Copy`, which shows over `Area` (its destination clipped to the
    // client area `Clip`). A waiting copy whose own clipped destination lies
    // within `Area` would be hidden by it, so it is dropped.
    void Add(const TCanvasCopy& Copy, const TRect& Area, const TRect& Clip)
    {
        std::erase_if(FCopies, [&](const TCanvasCopy& earlier) { return Covers(Area, Intersect(earlier.Dest, Clip)); });
        FCopies.push_back(Copy);
    }

    // The waiting copies, leaving none.
    std::vector<TCanvasCopy> Take() noexcept { return std::exchange(FCopies, {}); }
    void Clear() noexcept { FCopies.clear(); }
    bool Empty() const noexcept { return FCopies.empty(); }

private:
    std::vector<TCanvasCopy> FCopies;
};

} // namespace vell
