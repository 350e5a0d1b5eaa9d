#pragma once

#include <cstdint>

namespace vell {

// The source index that destination index `dest` samples when `sourceLength`
// pixels are stretched over `destLength`: the source pixel under the centre
// of the destination pixel. Every nearest-neighbour copy uses this one rule.
constexpr std::int32_t NearestSourceIndex(std::int32_t dest, std::int32_t destLength, std::int32_t sourceLength) noexcept
{
    return static_cast<std::int32_t>((2 * std::int64_t{dest} + 1) * sourceLength / (2 * std::int64_t{destLength}));
}

} // namespace vell
