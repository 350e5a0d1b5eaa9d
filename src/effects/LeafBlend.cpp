#include "effects/LeafBlend.h"

#include "effects/Kernels.h"
#include "effects/mix/MixCorrections.h"
#include "picture/Rastrum.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>

namespace vell {

void LeafBlend(const TRastrum* Leafs, const TRastrum* Landscape, TRastrum* Work, std::int32_t Position)
{
    if (!Leafs || !Landscape || !Work)
        return;
    const std::int32_t width = std::min({Leafs->Width(), Landscape->Width(), Work->Width()});
    const std::int32_t height = std::min({Leafs->Height(), Landscape->Height(), Work->Height()});
    if (width <= 0 || height <= 0)
        return;
    const effects::TMixCorrections& corrections = effects::MixCorrectionsAt(Position);
    const effects::TBlendKernels kernels = effects::ActiveKernels().Blend;
    const auto count = static_cast<std::size_t>(width) * 3;
    // Each band counts its rows down, walking memory forwards, since rows
    // are stored bottom-up. The work rows are taken untold and the picture
    // told once: a version moved on at every row, from every thread, kept
    // one cache line going back and forth between the cores.
    threads::ForBands(height, count, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t y = last - 1; y >= first; --y)
            kernels.Row(Leafs->Row(y), Landscape->Row(y), Work->PixelToChange(0, y), count, corrections);
    });
    Work->PixelsChanged();
}

} // namespace vell
