#include "effects/LeafBlend.h"

#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

// Placeholder: a straightforward extended-precision pass.
void LeafBlend(const TRastrum* Leafs, const TRastrum* Landscape, TRastrum* Work, std::int32_t Position)
{
    if (!Leafs || !Landscape || !Work)
        return;
    const std::int32_t width = std::min({Leafs->Width(), Landscape->Width(), Work->Width()});
    const std::int32_t height = std::min({Leafs->Height(), Landscape->Height(), Work->Height()});
    const long double c = 0.01L;
    const long double w1 = Position * c, w2 = (100 - Position) * c;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            TPixel24 a, b;
            Leafs->ReadPixel(x, y, a);
            Landscape->ReadPixel(x, y, b);
            const auto mix = [&](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>(p * w1 + q * w2); };
            Work->WritePixel(x, y, {mix(a.Blue, b.Blue), mix(a.Green, b.Green), mix(a.Red, b.Red)});
        }
}

} // namespace vell
