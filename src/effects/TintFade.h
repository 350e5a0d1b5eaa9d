#pragma once

#include "picture/Pixel24.h"

#include <cstdint>

namespace vell {

class TRastrum;

namespace tint {
// The pale green the lower slider fades toward.
inline constexpr TPixel24 Colour{200, 255, 200};
} // namespace tint

// Fades Landscape toward pale green into Work, Position (0..100) being the
// share of the landscape in per cent.
void TintFade(const TRastrum* Landscape, TRastrum* Work, std::int32_t Position);

} // namespace vell
