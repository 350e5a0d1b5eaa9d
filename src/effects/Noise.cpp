#include "effects/Noise.h"

#include "effects/Random.h"
#include "picture/Rastrum.h"

namespace vell {

// Placeholder: the straightforward tick.
void Noise(const TRastrum* Landscape, TRastrum* Work)
{
    if (!Landscape || !Work)
        return;
    for (std::int32_t i = 0; i < noise::PixelsPerTick; ++i) {
        const std::int32_t x = Random(Landscape->Width());
        const std::int32_t y = Random(Landscape->Height());
        const auto blue = static_cast<std::uint8_t>(Random(256));
        const auto red = static_cast<std::uint8_t>(Random(256));
        const auto green = static_cast<std::uint8_t>(Random(256));
        if (x < Work->Width() && y < Work->Height())
            Work->WritePixel(x, y, {blue, green, red});
    }
}

} // namespace vell
