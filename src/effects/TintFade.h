#pragma once

#include "picture/Pixel24.h"

#include <array>
#include <cstdint>

namespace vell {

class TRastrum;

namespace tint {
// The pale green the lower slider fades toward.
inline constexpr TPixel24 Colour{200, 255, 200};
// Its channel values, which the tint's corrections keep a line for each of;
// blue and green hold them all.
inline constexpr std::array<std::uint8_t, 2> ChannelValues{Colour.Blue, Colour.Green};
// Its bytes in a pixel's memory order.
inline constexpr std::array<std::uint8_t, 3> PixelBytes{Colour.Blue, Colour.Green, Colour.Red};
static_assert(Colour.Red == ChannelValues[0] || Colour.Red == ChannelValues[1],
              "the tint colour holds two channel values at most");
} // namespace tint

// Fades Landscape toward pale green into Work, Position (0..100) being the
// share of the landscape in per cent.
void TintFade(const TRastrum* Landscape, TRastrum* Work, std::int32_t Position);

} // namespace vell
