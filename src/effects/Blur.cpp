#include "effects/Blur.h"

#include "effects/Kernels.h"
#include "picture/Rastrum.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace vell {

namespace {

// Pixels a stretch: long enough to pay for the call, short enough that a
// group's sums stay in the first-level cache.
constexpr std::int32_t StretchPixels = 256;

// Stretches a group has finished, on a cache line of its own since the
// thread below polls it while the thread above writes its neighbour's.
struct alignas(64) TGroupProgress {
    std::atomic<std::int32_t> Stretches{0};
};

void WaitFor(const TGroupProgress& above, std::int32_t stretches) noexcept
{
    // A wait is short unless the thread above was put aside.
    for (int spins = 0; above.Stretches.load(std::memory_order_acquire) < stretches; ++spins)
        if (spins >= 4096)
            std::this_thread::yield();
}

// The pass over the inner rows in groups of the kernels' size, each group
// stretch by stretch from the left. A group's stretch needs the group above
// done up to the stretch's end and nothing below it, so the groups can run
// on several threads as a wavefront, each behind the one above; every
// pixel sees the same samples in any case.
class TBlurPass {
public:
    TBlurPass(const TRastrum& landscape, TRastrum& work, std::int32_t width, std::int32_t height,
              const effects::TBlurKernels& kernels) noexcept
        : FLandscape(landscape), FWork(work), FKernels(kernels), FHeight(height),
          FLastX(static_cast<std::size_t>(width) - 2)
    {
    }

    std::int32_t Groups() const noexcept { return (FHeight - 2 + FKernels.RowsAtOnce - 1) / FKernels.RowsAtOnce; }

    std::int32_t Stretches() const noexcept
    {
        return static_cast<std::int32_t>((FLastX + StretchPixels - 1) / StretchPixels);
    }

    // Above, when given, is the progress of the group above, which runs on
    // another thread; the group starts once Lead of its stretches are done.
    // Done is this group's progress.
    void RunGroup(std::int32_t group, const TGroupProgress* above, std::int32_t lead, TGroupProgress* done) const noexcept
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
        std::int32_t stretch = 0;
        for (std::size_t from = 1; from <= FLastX; from += StretchPixels) {
            if (above)
                WaitFor(*above, std::max(stretch + 1, stretch == 0 ? lead : 0));
            FKernels.Stretch({rows, count, from, std::min(from + StretchPixels, FLastX + 1), FLastX, carry});
            ++stretch;
            if (done)
                done->Stretches.store(stretch, std::memory_order_release);
        }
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
    const std::int32_t groups = pass.Groups();
    const std::size_t bytes = static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height);
    const std::int32_t wanted = threads::PartsWorth(bytes, groups);
    if (wanted == 1) {
        for (std::int32_t group = 0; group < groups; ++group)
            pass.RunGroup(group, nullptr, 0, nullptr);
        return;
    }
    // Groups go round the parts in turn, so that each waits on the one
    // running just above it. Each starts a share of a row behind the one
    // above rather than a single stretch, which is as fast as the parts can
    // go anyway and leaves room for a slow stretch without holding up
    // every group below it.
    const auto progress = std::make_unique<TGroupProgress[]>(static_cast<std::size_t>(groups));
    auto part = [&](std::int32_t index, std::int32_t parts) {
        const std::int32_t lead = std::max(1, pass.Stretches() / parts);
        for (std::int32_t group = index; group < groups; group += parts)
            pass.RunGroup(group, group > 0 && parts > 1 ? &progress[static_cast<std::size_t>(group - 1)] : nullptr, lead,
                          &progress[static_cast<std::size_t>(group)]);
    };
    threads::RunTogether(wanted, part);
}

} // namespace vell
