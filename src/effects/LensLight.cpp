#include "effects/LensLight.h"

#include "effects/Random.h"
#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

// Placeholder: the straightforward pass.
void LensLight(const TRastrum* Landscape, const TRastrum* Lens, TRastrum* Work)
{
    if (!Landscape || !Lens || !Work)
        return;
    const std::int32_t rx = Random(std::max(Landscape->Width() - Lens->Width(), 0));
    const std::int32_t ry = Random(std::max(Landscape->Height() - Lens->Height(), 0));
    const auto light = [](std::uint8_t d, std::uint8_t l) { return static_cast<std::uint8_t>(d + (255 - d) * l / 255); };
    for (std::int32_t y = 0; y < Lens->Height() && ry + y < Work->Height(); ++y)
        for (std::int32_t x = 0; x < Lens->Width() && rx + x < Work->Width(); ++x) {
            TPixel24 d, l;
            Work->ReadPixel(rx + x, ry + y, d);
            Lens->ReadPixel(x, y, l);
            Work->WritePixel(rx + x, ry + y, {light(d.Blue, l.Blue), light(d.Green, l.Green), light(d.Red, l.Red)});
        }
}

} // namespace vell
