/*
 * Lists the rectangles that make up a GDI region, asking the system first for the size of its data
 * and then for the data itself.
 */
#include "platform/ui/win32/Region.h"

#include <cstdint>

namespace vell {

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> rects;
    const DWORD size = ::GetRegionData(FHandle, 0, nullptr);
    if (size == 0)
        return rects;
    std::vector<std::uint8_t> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    // A failed call gives an empty list, as a size of 0 does.
    if (::GetRegionData(FHandle, size, data) == 0)
        return rects;
    const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
    rects.reserve(data->rdh.nCount);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        rects.push_back(Rect(r[i].left, r[i].top, r[i].right, r[i].bottom));
    return rects;
}

} // namespace vell
