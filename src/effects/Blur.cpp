#include "effects/Blur.h"

#include "effects/Kernels.h"
#include "picture/Rastrum.h"

#include <algorithm>

namespace vell {

namespace {

// Pixels a stretch: long enough to pay for the call, short enough that a
// group's sums stay in the first-level cache.
constexpr std::int32_t StretchPixels = 256;

// The pass over the inner rows in groups of the kernels' size, each group
// stretch by stretch from the left. A group's stretch needs the group above
// done up to the stretch's end and nothing below it.
class TBlurPass {
public:
    TBlurPass(const TRastrum& landscape, TRastrum& work, std::int32_t width, std::int32_t height,
              const effects::TBlurKernels& kernels) noexcept
        : FLandscape(landscape), FWork(work), FKernels(kernels), FHeight(height),
          FLastX(static_cast<std::size_t>(width) - 2)
    {
    }

    std::int32_t Groups() const noexcept { return (FHeight - 2 + FKernels.RowsAtOnce - 1) / FKernels.RowsAtOnce; }

    void RunGroup(std::int32_t group) const noexcept
    {
        const std::int32_t first = 1 + group * FKernels.RowsAtOnce;
        const std::int32_t count = std::min(FKernels.RowsAtOnce, FHeight - 1 - first);
        effects::TBlurRows rows[effects::MaxBlurRowsAtOnce];
        effects::TBlurCarry carry[effects::MaxBlurRowsAtOnce];
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t y = first + k;
            rows[k] = {FWork.Row(y - 1), FWork.Row(y), FLandscape.Row(y - 1), FLandscape.Row(y), FLandscape.Row(y + 1)};
            carry[k] = {{rows[k].Work[0], rows[k].Work[1], rows[k].Work[2]}};
        }
        for (std::size_t from = 1; from <= FLastX; from += StretchPixels)
            FKernels.Stretch({rows, count, from, std::min(from + StretchPixels, FLastX + 1), FLastX, carry});
    }

private:
    const TRastrum& FLandscape;
    TRastrum& FWork;
    const effects::TBlurKernels& FKernels;
    std::int32_t FHeight;
    std::size_t FLastX;
};

} // namespace

void Blur(const TRastrum* Landscape, TRastrum* Work)
{
    if (!Landscape || !Work)
        return;
    // The pictures have one size; should they not, the pass keeps to the
    // part they share.
    const std::int32_t width = std::min(Landscape->Width(), Work->Width());
    const std::int32_t height = std::min(Landscape->Height(), Work->Height());
    if (width <= 2 || height <= 2)
        return;
    const TBlurPass pass(*Landscape, *Work, width, height, effects::ActiveKernels().Blur);
    for (std::int32_t group = 0; group < pass.Groups(); ++group)
        pass.RunGroup(group);
}

} // namespace vell
