#pragma once

#include "platform/graphics/Rect.h"

#include <cstdint>

namespace vell {

class TRastrum;

namespace noise {
inline constexpr std::int32_t PixelsPerTick = 10001;
inline constexpr std::int32_t DrawsPerPixel = 5;
} // namespace noise

// One noise tick: 10001 random pixels of random colour into Work, taking
// 50005 values of the program-wide random sequence. While a window watches
// Work, it reports the pixels it wrote to Work's journal, in the order
// written (a pixel drawn twice is listed twice): all that the window need
// redraw. Listing costs a little, so it lists nothing otherwise.
void Noise(const TRastrum* Landscape, TRastrum* Work);

} // namespace vell
