#include "effects/portable/PortableKernels.h"

namespace vell::effects::portable {

namespace {

// The channels spelt out, so that each chain stays in a register: the left
// sample is always the value just computed and the lower one always
// Landscape; blue takes centre from Landscape, red takes right from it and
// green takes above from it, the others from Work.
void BlurRow(const TBlurRows& r, std::size_t fromX, std::size_t toX, TBlurCarry& carry) noexcept
{
    std::uint8_t* const work = r.Work;
    const std::uint8_t* const workAbove = r.WorkAbove;
    const std::uint8_t* const landAbove = r.LandAbove;
    const std::uint8_t* const land = r.Land;
    const std::uint8_t* const landBelow = r.LandBelow;
    unsigned blue = carry.Channel[0], green = carry.Channel[1], red = carry.Channel[2];
    const std::size_t end = toX * 3;
    for (std::size_t i = fromX * 3; i < end; i += 3) {
        blue = (blue + land[i] + work[i + 3] + workAbove[i] + landBelow[i]) / 5;
        green = (green + work[i + 1] + work[i + 4] + landAbove[i + 1] + landBelow[i + 1]) / 5;
        red = (red + work[i + 2] + land[i + 5] + workAbove[i + 2] + landBelow[i + 2]) / 5;
        work[i] = static_cast<std::uint8_t>(blue);
        work[i + 1] = static_cast<std::uint8_t>(green);
        work[i + 2] = static_cast<std::uint8_t>(red);
    }
    carry = {{static_cast<std::uint16_t>(blue), static_cast<std::uint16_t>(green), static_cast<std::uint16_t>(red)}};
}

} // namespace

// Row by row reaches every pixel after its left and upper neighbours and
// before its right one, which is all the in-place pass depends on.
void BlurStretch(const TBlurStretch& s) noexcept
{
    for (std::int32_t k = 0; k < s.Count; ++k)
        BlurRow(s.Rows[k], s.FromX, s.ToX, s.Carry[k]);
}

} // namespace vell::effects::portable
