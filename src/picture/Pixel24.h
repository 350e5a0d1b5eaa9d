#pragma once

#include <cstdint>

namespace vell {

// One pixel in the byte order of a 24-bit store: blue, green, red.
struct TPixel24 {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    friend constexpr bool operator==(const TPixel24&, const TPixel24&) = default;
};
static_assert(sizeof(TPixel24) == 3, "a pixel is exactly three bytes");

} // namespace vell
