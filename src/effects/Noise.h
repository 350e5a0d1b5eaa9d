#pragma once

#include <cstdint>

namespace vell {

class TRastrum;

namespace noise {
inline constexpr std::int32_t PixelsPerTick = 10001;
inline constexpr std::int32_t DrawsPerPixel = 5;
} // namespace noise

// One noise tick: 10001 random pixels of random colour into Work, taking
// 50005 values of the program-wide random sequence.
void Noise(const TRastrum* Landscape, TRastrum* Work);

} // namespace vell
