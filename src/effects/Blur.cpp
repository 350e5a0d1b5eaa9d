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

// Pixels a stretch when the bands run on several threads: long enough
// that little is lost to the kernels' wavefront, which fills and drains in
// every stretch, short enough that a thread waits little for the one above
// it. On one thread nothing waits, and a stretch is the whole row.
constexpr std::size_t StretchPixels = 512;

// Stretches a band has finished, on a cache line of its own since the
// thread below polls it while the thread above writes its neighbour's.
struct alignas(64) TBandProgress {
    std::atomic<std::int32_t> Stretches{0};
};

void WaitFor(const TBandProgress& above, std::int32_t stretches) noexcept
{
    // A wait is short unless the thread above was put aside.
    for (int spins = 0; above.Stretches.load(std::memory_order_acquire) < stretches; ++spins)
        if (spins >= 4096)
            std::this_thread::yield();
}

// The pass over the inner rows in groups of the kernels' size, and the
// groups in bands. A band runs stretch by stretch from the left, each
// stretch through all its groups from the top: a group's stretch needs the
// group above done up to the stretch's end and nothing below it. So the
// bands can run on several threads as a wavefront, each behind the one
// above, and every pixel sees the same samples in any case. A band is
// tall enough that few of the rows a thread reads were written or read by
// another, and short enough that a stretch of it stays in the second-level
// cache.
class TBlurPass {
public:
    static constexpr std::int32_t MaxGroupsPerBand = 8;
    static constexpr std::int32_t BandRows = 32;

    TBlurPass(const TRastrum& landscape, TRastrum& work, std::int32_t width, std::int32_t height,
              const effects::TBlurKernels& kernels) noexcept
        : FLandscape(landscape), FWork(work), FKernels(kernels), FHeight(height),
          FLastX(static_cast<std::size_t>(width) - 2)
    {
    }

    std::int32_t Groups() const noexcept { return (FHeight - 2 + FKernels.RowsAtOnce - 1) / FKernels.RowsAtOnce; }

    std::int32_t GroupsPerBand() const noexcept
    {
        return std::clamp(BandRows / FKernels.RowsAtOnce, std::int32_t{1}, MaxGroupsPerBand);
    }

    std::int32_t Bands() const noexcept { return (Groups() + GroupsPerBand() - 1) / GroupsPerBand(); }

    std::size_t WholeRow() const noexcept { return FLastX; }

    std::int32_t Stretches(std::size_t pixels) const noexcept
    {
        return static_cast<std::int32_t>((FLastX + pixels - 1) / pixels);
    }

    // The band in stretches of Pixels. Above, when given, is the progress
    // of the band above, which runs on another thread; the band starts once
    // Lead of its stretches are done. Done is this band's progress.
    void RunBand(std::int32_t band, std::size_t pixels, const TBandProgress* above, std::int32_t lead,
                 TBandProgress* done) const noexcept
    {
        const std::int32_t firstGroup = band * GroupsPerBand();
        const std::int32_t groups = std::min(GroupsPerBand(), Groups() - firstGroup);
        TGroup group[MaxGroupsPerBand];
        for (std::int32_t g = 0; g < groups; ++g)
            group[g] = Group(firstGroup + g);
        std::int32_t stretch = 0;
        for (std::size_t from = 1; from <= FLastX; from += pixels) {
            if (above)
                WaitFor(*above, std::max(stretch + 1, stretch == 0 ? lead : 0));
            const std::size_t to = std::min(from + pixels, FLastX + 1);
            for (std::int32_t g = 0; g < groups; ++g)
                FKernels.Stretch({group[g].Rows, group[g].Count, from, to, FLastX, group[g].Carry});
            ++stretch;
            if (done)
                done->Stretches.store(stretch, std::memory_order_release);
        }
    }

private:
    struct TGroup {
        std::int32_t Count = 0;
        effects::TBlurRows Rows[effects::MaxBlurRowsAtOnce];
        effects::TBlurCarry Carry[effects::MaxBlurRowsAtOnce];
    };

    TGroup Group(std::int32_t index) const noexcept
    {
        TGroup group;
        const std::int32_t first = 1 + index * FKernels.RowsAtOnce;
        group.Count = std::min(FKernels.RowsAtOnce, FHeight - 1 - first);
        for (std::int32_t k = 0; k < group.Count; ++k) {
            const std::int32_t y = first + k;
            group.Rows[k] = {FWork.Row(y - 1), FWork.Row(y), FLandscape.Row(y - 1), FLandscape.Row(y), FLandscape.Row(y + 1)};
            group.Carry[k] = {{group.Rows[k].Work[0], group.Rows[k].Work[1], group.Rows[k].Work[2]}};
        }
        return group;
    }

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
    const std::int32_t bands = pass.Bands();
    const std::size_t bytes = static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height);
    const std::int32_t wanted = threads::PartsWorth(bytes, bands);
    if (wanted == 1) {
        for (std::int32_t band = 0; band < bands; ++band)
            pass.RunBand(band, pass.WholeRow(), nullptr, 0, nullptr);
        return;
    }
    // Bands go round the parts in turn, so that each waits on the one
    // running just above it. Each starts a share of a row behind the one
    // above rather than a single stretch, which is as fast as the parts can
    // go anyway and leaves room for a slow stretch without holding up
    // every band below it.
    const auto progress = std::make_unique<TBandProgress[]>(static_cast<std::size_t>(bands));
    auto part = [&](std::int32_t index, std::int32_t parts) {
        const std::size_t pixels = parts > 1 ? StretchPixels : pass.WholeRow();
        const std::int32_t lead = std::max(1, pass.Stretches(pixels) / parts);
        for (std::int32_t band = index; band < bands; band += parts)
            pass.RunBand(band, pixels, band > 0 && parts > 1 ? &progress[static_cast<std::size_t>(band - 1)] : nullptr,
                         lead, &progress[static_cast<std::size_t>(band)]);
    };
    threads::RunTogether(wanted, part);
}

} // namespace vell
