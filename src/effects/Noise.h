#pragma once

#include "platform/graphics/Types.h"

#include <cstdint>
#include <vector>

namespace vell {

class TRastrum;

namespace noise {
inline constexpr std::int32_t PixelsPerTick = 10001;
inline constexpr std::int32_t DrawsPerPixel = 5;
} // namespace noise

// One noise tick: 10001 random pixels of random colour into Work, taking
// 50005 values of the program-wide random sequence. Given Written, it puts
// there the pixels it wrote, in the order written (a pixel drawn twice is
// listed twice): all that a window showing Work need redraw. Listing costs
// a little, so a caller with no use for the list gives none.
void Noise(const TRastrum* Landscape, TRastrum* Work, std::vector<TPixelAt>* Written = nullptr);

} // namespace vell
