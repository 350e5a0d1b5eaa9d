#pragma once

#include <cstdint>

namespace vell {

class TRastrum;

// Cross-fades Leafs and Landscape into Work over the area they have in
// common, Position (0..100) being the share of Leafs in per cent. Absent
// pictures (null) leave Work as it is.
void LeafBlend(const TRastrum* Leafs, const TRastrum* Landscape, TRastrum* Work, std::int32_t Position);

} // namespace vell
