#include "effects/TintFade.h"

#include "effects/Kernels.h"
#include "effects/mix/MixCorrections.h"
#include "effects/Stores.h"
#include "picture/Rastrum.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <vector>

namespace vell {

void TintFade(const TRastrum* Landscape, TRastrum* Work, std::int32_t Position)
{
    if (!Landscape || !Work)
        return;
    const std::int32_t width = std::min(Landscape->Width(), Work->Width());
    const std::int32_t height = std::min(Landscape->Height(), Work->Height());
    if (width <= 0 || height <= 0)
        return;
    // The fade is the blend with a picture of the tint colour: one row of it
    // serves every row.
    const auto count = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> tintRow(count);
    for (std::size_t i = 0; i < count; ++i)
        tintRow[i] = tint::PixelBytes[i % 3];
    // Position is the landscape's share, so the landscape takes the first place.
    const effects::TTintCorrections& corrections = effects::TintCorrectionsAt(Position);
    const effects::TKernels& kernels = effects::ActiveKernels();
    const auto row = kernels.Tint.For(effects::StoresFor(2 * count * static_cast<std::size_t>(height)));
    // Each band counts its rows down, walking memory forwards, since rows
    // are stored bottom-up; the work rows are taken untold, as the blend's.
    threads::ForBands(height, count, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t y = last - 1; y >= first; --y)
            row(Landscape->Row(y), tintRow.data(), Work->PixelToChange(0, y), count, corrections);
        kernels.EndStreamedRows();
    });
    Work->PixelsChanged();
}

} // namespace vell
