#pragma once

#include "platform/graphics/Types.h"

#include <cstdint>
#include <span>

namespace vell {

class TRastrum;

namespace noise {
inline constexpr std::int32_t PixelsPerTick = 10001;
inline constexpr std::int32_t DrawsPerPixel = 5;
} // namespace noise

// One noise tick: 10001 random pixels of random colour into Work, taking
// 50005 values of the program-wide random sequence. Returns the pixels it
// wrote, in the order written (a pixel drawn twice is listed twice): a
// window showing Work need redraw no others. The list lasts until the next
// tick on the same thread.
std::span<const TPixelAt> Noise(const TRastrum* Landscape, TRastrum* Work);

} // namespace vell
