#include "effects/TintFade.h"

#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

// Placeholder: a straightforward extended-precision pass.
void TintFade(const TRastrum* Landscape, TRastrum* Work, std::int32_t Position)
{
    if (!Landscape || !Work)
        return;
    const std::int32_t width = std::min(Landscape->Width(), Work->Width());
    const std::int32_t height = std::min(Landscape->Height(), Work->Height());
    const long double c = 0.01L;
    const long double w1 = Position * c, w2 = (100 - Position) * c;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            TPixel24 a;
            Landscape->ReadPixel(x, y, a);
            const auto fade = [&](std::uint8_t p, int t) { return static_cast<std::uint8_t>(p * w1 + w2 * t); };
            Work->WritePixel(x, y, {fade(a.Blue, 200), fade(a.Green, 255), fade(a.Red, 200)});
        }
}

} // namespace vell
