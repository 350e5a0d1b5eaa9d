#pragma once

#include <cstdint>

namespace vell {

class TRastrum;

// Fades Landscape toward pale green into Work, Position (0..100) being the
// share of the landscape in per cent.
void TintFade(const TRastrum* Landscape, TRastrum* Work, std::int32_t Position);

} // namespace vell
