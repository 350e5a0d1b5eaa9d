#include "effects/LensLight.h"

#include "effects/Random.h"
#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

namespace {

// d + floor((255 - d) x l / 255); the quotient of p <= 65025 by 255 is
// (p + 1 + (p >> 8)) >> 8.
inline std::uint8_t Brighten(unsigned d, unsigned l) noexcept
{
    const unsigned p = (255u - d) * l;
    return static_cast<std::uint8_t>(d + ((p + 1u + (p >> 8)) >> 8));
}

} // namespace

void LensLight(const TRastrum* Landscape, const TRastrum* Lens, TRastrum* Work)
{
    if (!Landscape || !Lens || !Work)
        return;
    // A lens larger than the landscape still takes its two draws; the patch
    // then starts at the edge and is cut to Work.
    const std::int32_t rx = Random(std::max(Landscape->Width() - Lens->Width(), 0));
    const std::int32_t ry = Random(std::max(Landscape->Height() - Lens->Height(), 0));
    const std::int32_t columns = std::min(Lens->Width(), Work->Width() - rx);
    const std::int32_t rows = std::min(Lens->Height(), Work->Height() - ry);
    if (columns <= 0 || rows <= 0)
        return;
    const auto count = static_cast<std::size_t>(columns) * 3;
    for (std::int32_t y = rows - 1; y >= 0; --y) {
        std::uint8_t* const work = Work->Row(ry + y) + static_cast<std::size_t>(rx) * 3;
        const std::uint8_t* const lens = Lens->Row(y);
        for (std::size_t i = 0; i < count; ++i)
            work[i] = Brighten(work[i], lens[i]);
    }
}

} // namespace vell
