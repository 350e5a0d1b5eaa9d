// Each effect against the straightforward long double version and against
// a plain pass over the same bytes, at 3840 x 2160 and at the sample
// pictures' 640 x 480, on one thread unless the name gives a count; and,
// where the build found OpenCV, against its peer among OpenCV's passes.

#include "Peers.h"
#include "Straightforward.h"
#include "support/RatioReporter.h"
#include "tests/support/ReferenceBlur.h"

#include "effects/Blur.h"
#include "effects/LeafBlend.h"
#include "effects/LensLight.h"
#include "effects/Noise.h"
#include "effects/Kernels.h"
#include "effects/Stores.h"
#include "platform/graphics/PageSize.h"
#include "platform/graphics/ProcessorCache.h"
#include "platform/threads/WorkerPool.h"
#include "effects/Random.h"
#include "effects/TintFade.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vell::bench {
namespace {

// Neither 37 nor 63 shares a factor with 100. The long double versions and the blend peer take the
// same constants, so a ratio compares equal work.
constexpr int BlendPosition = 37;
constexpr int TintPosition = 63;

// The benchmarks of one size share a set, and the passes write into Work, so its contents carry
// over from one benchmark to the next.
struct TPictures {
    TRastrum Landscape, Leafs, Work, Lens;
};

// A fixed seed gives the same bytes in each run, and a different seed per picture keeps the
// pictures from being equal.
void FillRandom(TRastrum& picture, int width, int height, std::uint32_t seed)
{
    picture.SetSize(width, height);
    std::mt19937 engine(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.Row(y);
        // Three bytes make a pixel, so a row of 3840 pixels takes 11520 draws. The shift keeps the
        // top eight of the engine's 32 bits.
        for (int i = 0; i < width * 3; ++i)
            row[i] = static_cast<std::uint8_t>(engine() >> 24);
    }
}

// One set of pictures per size, built once; the lens covers a sixteenth of
// the landscape.
TPictures& PicturesOf(int width, int height)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count; without the cache each call would fill the pictures again. Holding them by pointer
    // keeps their addresses fixed as the map grows.
    static std::map<std::pair<int, int>, std::unique_ptr<TPictures>> cache;
    auto& slot = cache[{width, height}];
    if (!slot) {
        slot = std::make_unique<TPictures>();
        FillRandom(slot->Landscape, width, height, 1);
        FillRandom(slot->Leafs, width, height, 2);
        FillRandom(slot->Work, width, height, 3);
        // A quarter of each side gives 960 x 540 for the large landscape and 160 x 120 for the
        // small one.
        FillRandom(slot->Lens, width / 4, height / 4, 4);
    }
    return *slot;
}

// What every benchmark here starts from: its first two arguments are the
// width and height, and the pictures of that size.
struct TSized {
    int Width, Height;
    // A reference to the cached set, not a copy. The benchmarks unpack this struct with const
    // auto, and that const does not reach through the reference, so p.Work can still be written.
    TPictures& Pictures;
};

// Called ahead of the timing loop, so that filling the pictures on first use is not measured. It
// needs a benchmark registered with width and height as its first two arguments.
TSized Sized(const benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    return {width, height, PicturesOf(width, height)};
}

void SetPixels(benchmark::State& state, std::int64_t pixels)
{
    // Takes the pixels of one iteration and multiplies by the iteration count, which is final once
    // the loop has ended.
    state.SetItemsProcessed(state.iterations() * pixels);
}

// range(0), range(1): size; range(2): the kernel set, as its place in
// HeldKernelSets (0 portable). A set this processor does not run is
// skipped, and said so.
struct TPathScope {
    // Set before the constructor's body runs, so it refers to the kernels that were active before
    // this scope chose others.
    const effects::TKernels& Saved = effects::ActiveKernels();
    bool Runs = false;
    TPathScope(benchmark::State& state, std::int64_t path)
    {
        // The index is not checked here. SizesAndPaths hands out places below the size of the same
        // list, and a new registration must do likewise.
        const TKernelSet set = HeldKernelSets()[static_cast<std::size_t>(path)];
        for (const effects::TKernels* kernels : effects::AvailableKernels())
            if (kernels->Set == set) {
                // The selection changes only when the set is found among the available kernels;
                // otherwise the earlier one stays active and Runs stays false.
                effects::SelectKernels(*kernels);
                Runs = true;
            }
        // The callers test Runs and return before their loop, so a skipped set never gets timed
        // under another set's name.
        if (!Runs)
            state.SkipWithError(("this processor does not run " + std::string(KernelSetName(set))).c_str());
    }
    // Putting the old kernels back matters to the benchmarks that take no path argument, since
    // they run on whatever is active.
    ~TPathScope() { effects::SelectKernels(Saved); }
};

void BM_LeafBlend(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TPathScope path(state, state.range(2));
    if (!path.Runs)
        return;
    for (auto _ : state)
        LeafBlend(&p.Leafs, &p.Landscape, &p.Work, BlendPosition);
    SetPixels(state, std::int64_t{w} * h);
}

// range(2): threads, on the fastest path.
struct TThreadScope {
    // Read before the constructor's body sets the new count. The destructor returns to it,
    // normally the one thread set in main, which the benchmarks without a thread argument rely on.
    std::int32_t Saved = threads::Count();
    explicit TThreadScope(std::int64_t count) { threads::SetCount(static_cast<std::int32_t>(count)); }
    ~TThreadScope() { threads::SetCount(Saved); }
};

void BM_LeafBlendThreads(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TThreadScope threads(state.range(2));
    for (auto _ : state)
        LeafBlend(&p.Leafs, &p.Landscape, &p.Work, BlendPosition);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_BlurThreads(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TThreadScope threads(state.range(2));
    for (auto _ : state)
        Blur(&p.Landscape, &p.Work);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_TintFadeThreads(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TThreadScope threads(state.range(2));
    for (auto _ : state)
        TintFade(&p.Landscape, &p.Work, TintPosition);
    SetPixels(state, std::int64_t{w} * h);
}

// Runs Pass with Floor timed beside each of its passes.
template <typename TPass, typename TFloor>
void WithFloorAlongside(benchmark::State& state, TPass&& pass, TFloor&& floor,
                        std::int64_t pixels = std::int64_t{3840} * 2160)
{
    using clock = std::chrono::steady_clock;
    // Collects the floor's time over the whole loop on a clock of its own, since the benchmark's
    // timer is stopped while the floor runs.
    clock::duration floorTime{};
    for (auto _ : state) {
        // Floor and pass alternate within one iteration, so a slow spell of the machine falls on
        // both. Resuming must come after the floor and before the pass, or the floor's time would
        // be charged to the pass.
        state.PauseTiming();
        const auto start = clock::now();
        floor();
        floorTime += clock::now() - start;
        state.ResumeTiming();
        pass();
    }
    // Seconds of floor per iteration: 100 iterations with 0.5 s of floor in total store 0.005. The
    // entries in Comparisons with an empty second name belong to benchmarks that come through
    // here.
    state.counters[AlongsideCounter] =
        std::chrono::duration<double>(floorTime).count() / static_cast<double>(state.iterations());
    SetPixels(state, pixels);
}

// range(2): the position. How many sums are whole, and so how many
// corrections apply, depends on what it shares with 100. Each pass has the
// floor's pass over the same bytes timed beside it, so that the ratio of
// every position holds while the machine's memory speed drifts over the
// minutes the 99 positions take.
void BM_LeafBlendAt(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const auto position = static_cast<std::int32_t>(state.range(2));
    // The blend reads two pictures and writes a third, so its floor does the same over the very
    // same memory.
    WithFloorAlongside(
        state, [&] { LeafBlend(&p.Leafs, &p.Landscape, &p.Work, position); },
        [&] { FloorReadTwoWriteOne(p.Leafs, p.Landscape, p.Work, w, h); }, std::int64_t{w} * h);
}

// The same for the tint, whose corrections take one of four forms by the
// position.
void BM_TintFadeAt(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const auto position = static_cast<std::int32_t>(state.range(2));
    WithFloorAlongside(
        state, [&] { TintFade(&p.Landscape, &p.Work, position); },
        [&] { FloorReadOneWriteOne(p.Landscape, p.Work, w, h); }, std::int64_t{w} * h);
}

void EveryPosition(benchmark::internal::Benchmark* b)
{
    // The ends 0 and 100 are left out. With the small size added below, a benchmark gets 100 runs.
    for (std::int64_t position = 1; position <= 99; ++position)
        b->Args({3840, 2160, position});
    // Position 20 divides 100, unlike the fixed positions 37 and 63. Comparisons names this one
    // small run by hand.
    b->Args({640, 480, 20})->Unit(benchmark::kMillisecond);
}

void BM_LeafBlendLongDouble(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        StraightforwardLeafBlend(p.Leafs, p.Landscape, p.Work, BlendPosition);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_ReadTwoWriteOne(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        FloorReadTwoWriteOne(p.Leafs, p.Landscape, p.Work, w, h);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_ReadTwoWriteOneStreamed(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        FloorReadTwoWriteOneStreamed(p.Leafs, p.Landscape, p.Work, w, h);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_TintFade(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TPathScope path(state, state.range(2));
    if (!path.Runs)
        return;
    for (auto _ : state)
        TintFade(&p.Landscape, &p.Work, TintPosition);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_TintFadeLongDouble(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        StraightforwardTintFade(p.Landscape, p.Work, TintPosition);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_ReadOneWriteOne(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        FloorReadOneWriteOne(p.Landscape, p.Work, w, h);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_ReadOneWriteOneStreamed(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        FloorReadOneWriteOneStreamed(p.Landscape, p.Work, w, h);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_Blur(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    const TPathScope path(state, state.range(2));
    if (!path.Runs)
        return;
    // Work is both read and written, so each pass starts from the result of the one before and not
    // from the original noise.
    for (auto _ : state)
        Blur(&p.Landscape, &p.Work);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_BlurStraightforward(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        test::ReferenceBlur(p.Landscape, p.Work);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_LensLight(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        LensLight(&p.Landscape, &p.Lens, &p.Work);
    // Counts the lens's pixels, as the pass works on a patch of that size: 960 * 540 = 518400 for
    // the large landscape, not its 8294400.
    SetPixels(state, std::int64_t{p.Lens.Width()} * p.Lens.Height());
}

void BM_LensLightLongDouble(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        StraightforwardLensLight(p.Landscape, p.Lens, p.Work);
    SetPixels(state, std::int64_t{p.Lens.Width()} * p.Lens.Height());
}

void BM_LensPatchFloor(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state) {
        // A new place per iteration, with bounds that leave room for the lens: 3840 - 960 = 2880
        // across and 2160 - 540 = 1620 down. The two draws are part of the measured time.
        const int x = Random(w - p.Lens.Width()), y = Random(h - p.Lens.Height());
        FloorPatch(p.Lens, p.Work, x, y);
    }
    SetPixels(state, std::int64_t{p.Lens.Width()} * p.Lens.Height());
}

void BM_Noise(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        Noise(&p.Landscape, &p.Work);
    // The items are the 10001 pixels of one tick, whatever the picture's size, the same count that
    // BM_NoiseWritesFloor writes.
    SetPixels(state, 10001);
}

void BM_NoiseStraightforward(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        StraightforwardNoise(p.Landscape, p.Work);
    SetPixels(state, 10001);
}

// The tick's writes alone, to positions drawn beforehand.
void BM_NoiseWritesFloor(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    std::vector<std::pair<int, int>> at(10001);
    std::vector<TPixel24> colour(10001);
    std::uint32_t round = 0;
    for (auto _ : state) {
        // Drawing happens with the timer stopped, which leaves just the scattered writes in the
        // measurement.
        state.PauseTiming();
        for (std::size_t i = 0; i < at.size(); ++i) {
            at[i] = {Random(w), Random(h)};
            // The round number changes the second byte between iterations; cut to eight bits, it
            // starts over after 256 rounds.
            colour[i] = {static_cast<std::uint8_t>(Random(256)), static_cast<std::uint8_t>(round), 0};
        }
        ++round;
        state.ResumeTiming();
        for (std::size_t i = 0; i < at.size(); ++i)
            p.Work.WritePixel(at[i].first, at[i].second, colour[i]);
    }
    SetPixels(state, 10001);
}

// The peers (Peers.h), registered only where the build holds them.
void BM_PeerBlend(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    for (auto _ : state)
        PeerBlend(p.Leafs, p.Landscape, p.Work, BlendPosition);
    SetPixels(state, std::int64_t{w} * h);
}

void BM_PeerCross(benchmark::State& state)
{
    const auto [w, h, p] = Sized(state);
    // Stands beside the blur in Comparisons, which sets BM_Blur against it.
    for (auto _ : state)
        PeerCross(p.Landscape, p.Work);
    SetPixels(state, std::int64_t{w} * h);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // The arguments end up in the names, as in BM_Noise/640/480, and Comparisons builds the same
    // strings. A size changed here must change there.
    b->Args({3840, 2160})->Args({640, 480})->Unit(benchmark::kMillisecond);
}

void SizesAndPaths(benchmark::internal::Benchmark* b)
{
    // Counts down without an unsigned index passing zero: the test comes before the decrement, so
    // three sets give 2, 1, 0, and an empty list gives no runs.
    for (std::size_t path = HeldKernelSets().size(); path-- > 0;)
        b->Args({3840, 2160, static_cast<std::int64_t>(path)})->Args({640, 480, static_cast<std::int64_t>(path)});
    b->Unit(benchmark::kMillisecond);
}

void ThreadCounts(benchmark::internal::Benchmark* b)
{
    // Comparisons lists the same four counts as text; keep the two lists equal.
    for (const std::int64_t threads : {1, 2, 4, 8})
        b->Args({3840, 2160, threads});
    // Wall time is what shows a gain from sharing the work, as the calling thread's processor time
    // leaves out what the helpers do. It also adds /real_time to the name.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void NoiseSizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160})->Args({640, 480})->Unit(benchmark::kMicrosecond);
}

// The slider passes and the blur on both page sizes, each pass with its
// floor timed beside it on pictures of the same pages: a Windows user
// without the privilege to lock memory gets small pages only, where every
// 4 KiB costs a walk of the page tables that a huge page saves.
// range(0): 0 huge pages (the default), 1 small ones; range(1): the
// position (for the blur, none).
TPictures& PicturesOnPages(std::int64_t small)
{
    constexpr int width = 3840, height = 2160;
    // Huge pages are the default, so the set shared with the other benchmarks serves here.
    if (!small)
        return PicturesOf(width, height);
    static const std::unique_ptr<TPictures> pictures = [] {
        const TPageSize saved = ActivePageSize();
        // The page size has to be chosen before the pictures get their memory and put back
        // afterwards, or pictures made later for other benchmarks would also land on small pages.
        SelectPageSize(TPageSize::Small);
        auto made = std::make_unique<TPictures>();
        // The same seeds as in PicturesOf, so both page sizes hold the same bytes. Lens stays
        // empty, as the benchmarks on pages do not use it.
        FillRandom(made->Landscape, width, height, 1);
        FillRandom(made->Leafs, width, height, 2);
        FillRandom(made->Work, width, height, 3);
        SelectPageSize(saved);
        return made;
    }();
    return *pictures;
}

void BM_LeafBlendOnPages(benchmark::State& state)
{
    TPictures& p = PicturesOnPages(state.range(0));
    const auto position = static_cast<std::int32_t>(state.range(1));
    WithFloorAlongside(
        state, [&] { LeafBlend(&p.Leafs, &p.Landscape, &p.Work, position); },
        [&] { FloorReadTwoWriteOne(p.Leafs, p.Landscape, p.Work, 3840, 2160); });
}

void BM_TintFadeOnPages(benchmark::State& state)
{
    TPictures& p = PicturesOnPages(state.range(0));
    const auto position = static_cast<std::int32_t>(state.range(1));
    WithFloorAlongside(
        state, [&] { TintFade(&p.Landscape, &p.Work, position); },
        [&] { FloorReadOneWriteOne(p.Landscape, p.Work, 3840, 2160); });
}

// The blur reads Landscape and Work and writes Work.
void BM_BlurOnPages(benchmark::State& state)
{
    TPictures& p = PicturesOnPages(state.range(0));
    WithFloorAlongside(
        state, [&] { Blur(&p.Landscape, &p.Work); },
        [&] { FloorReadTwoWriteOne(p.Landscape, p.Work, p.Work, 3840, 2160); });
}

// Both ends count, so this is 24 positions. PagesAndPositions and AddPagesComparisons share these
// constants, which keeps the runs and the names asked for in step.
constexpr std::int64_t FirstPagesPosition = 30, LastPagesPosition = 53;

void PagesAndPositions(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t small : {0, 1})
        for (std::int64_t position = FirstPagesPosition; position <= LastPagesPosition; ++position)
            b->Args({small, position});
    b->Unit(benchmark::kMillisecond);
}

void Pages(benchmark::internal::Benchmark* b)
{
    // The blur takes no position, so its names end with the page choice, as in BM_BlurOnPages/1.
    b->Args({0})->Args({1})->Unit(benchmark::kMillisecond);
}

void AddPagesComparisons(std::vector<Comparison>& all)
{
    for (const std::string small : {"0", "1"}) {
        const std::string pages = small == "1" ? "small pages" : "huge pages";
        // Gives the label 30..53. The 24 positions of one pass on one page size carry the same
        // label, while the name of each run differs.
        const std::string span = std::to_string(FirstPagesPosition) + ".." + std::to_string(LastPagesPosition);
        for (std::int64_t position = FirstPagesPosition; position <= LastPagesPosition; ++position) {
            const std::string at = "/" + small + "/" + std::to_string(position);
            all.push_back({"BM_LeafBlendOnPages" + at, "", "blend at " + span + ", 3840/2160, " + pages});
            all.push_back({"BM_TintFadeOnPages" + at, "", "tint at " + span + ", 3840/2160, " + pages});
        }
        all.push_back({"BM_BlurOnPages/" + small, ""});
    }
}

// The slider passes with their rows stored through the caches and
// streamed past them, at sizes below and above the largest cache, on one
// thread and on several. In the window a pass follows the presentation of
// the last, which has moved the whole picture and the window's image
// through the caches, so each pass here starts on caches that another
// pass over twice their size has filled; which way a pass takes by size
// rests on these.
// range(0), range(1): size; range(2): threads; range(3): 0 cached, 1 streamed.
void FillCaches()
{
    // Twice the largest cache but at least 64 MiB: a 16 MiB cache still gets 64, a 96 MiB one gets
    // 192. Being static, it is allocated on the first call and reused.
    static std::vector<std::uint8_t> other(std::max<std::size_t>(2 * LargestCacheBytes(), std::size_t{64} << 20));
    static std::uint8_t value = 0;
    // A new byte value per call makes the fill change the buffer's contents; the line below keeps
    // the compiler from dropping the write.
    std::memset(other.data(), ++value, other.size());
    benchmark::DoNotOptimize(other.data());
}

template <typename TPass>
void AfterOtherWork(benchmark::State& state, TPass&& pass)
{
    const auto [w, h, p] = Sized(state);
    const TThreadScope threads(state.range(2));
    // Fixes the way of storing for the whole loop, in place of the pass's own choice by size, so
    // that both ways can be timed at the same size.
    const effects::THeldStores stores(state.range(3) != 0 ? effects::TStores::Streamed : effects::TStores::Cached);
    for (auto _ : state) {
        state.PauseTiming();
        // Filling again before each pass is needed, since the previous pass has left its own rows
        // in the caches. The timer is stopped meanwhile.
        FillCaches();
        state.ResumeTiming();
        pass(p);
    }
    SetPixels(state, std::int64_t{w} * h);
}

void BM_LeafBlendStores(benchmark::State& state)
{
    AfterOtherWork(state, [](TPictures& p) { LeafBlend(&p.Leafs, &p.Landscape, &p.Work, BlendPosition); });
}

void BM_TintFadeStores(benchmark::State& state)
{
    AfterOtherWork(state, [](TPictures& p) { TintFade(&p.Landscape, &p.Work, TintPosition); });
}

// At three bytes a pixel a picture takes 6220800 or 24883200 bytes. The registration and the
// comparisons both loop over these two arrays, so an entry added here reaches both.
constexpr std::pair<int, int> StoresSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr std::int64_t StoresThreads[] = {1, 4, 8};

void SizesThreadsAndStores(benchmark::internal::Benchmark* b)
{
    // Two sizes, three thread counts and two ways of storing make 12 runs of each benchmark.
    for (const auto& [w, h] : StoresSizes)
        for (const std::int64_t threads : StoresThreads)
            for (const std::int64_t streamed : {0, 1})
                b->Args({w, h, threads, streamed});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void AddStoresComparisons(std::vector<Comparison>& all)
{
    for (const auto& [w, h] : StoresSizes)
        for (const std::int64_t threads : StoresThreads)
            for (const std::string pass : {"BM_LeafBlendStores/", "BM_TintFadeStores/"}) {
                // Builds names such as BM_TintFadeStores/1920/1080/4, to which the next line adds
                // the way of storing and the wall time suffix.
                const std::string at = pass + std::to_string(w) + "/" + std::to_string(h) + "/" + std::to_string(threads);
                // The streamed run is set against the cached run of the same size and thread
                // count.
                all.push_back({at + "/1/real_time", at + "/0/real_time"});
            }
}

BENCHMARK(BM_LeafBlendStores)->Apply(SizesThreadsAndStores);
BENCHMARK(BM_TintFadeStores)->Apply(SizesThreadsAndStores);
BENCHMARK(BM_LeafBlendOnPages)->Apply(PagesAndPositions);
BENCHMARK(BM_TintFadeOnPages)->Apply(PagesAndPositions);
BENCHMARK(BM_BlurOnPages)->Apply(Pages);

// Apply calls its function while statics are initialised, before main, so HeldKernelSets has to
// work that early.
BENCHMARK(BM_LeafBlend)->Apply(SizesAndPaths);
BENCHMARK(BM_LeafBlendAt)->Apply(EveryPosition);
BENCHMARK(BM_TintFadeAt)->Apply(EveryPosition);
BENCHMARK(BM_LeafBlendThreads)->Apply(ThreadCounts);
BENCHMARK(BM_TintFadeThreads)->Apply(ThreadCounts);
BENCHMARK(BM_BlurThreads)->Apply(ThreadCounts);
BENCHMARK(BM_LeafBlendLongDouble)->Apply(Sizes);
BENCHMARK(BM_ReadTwoWriteOne)->Apply(Sizes);
BENCHMARK(BM_TintFade)->Apply(SizesAndPaths);
BENCHMARK(BM_TintFadeLongDouble)->Apply(Sizes);
BENCHMARK(BM_ReadOneWriteOne)->Apply(Sizes);
// The streamed floors have the large size alone, which is why Comparisons asks for them under a
// test of the size.
BENCHMARK(BM_ReadTwoWriteOneStreamed)->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneWriteOneStreamed)->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Apply(SizesAndPaths);
BENCHMARK(BM_BlurStraightforward)->Apply(Sizes);
BENCHMARK(BM_LensLight)->Apply(Sizes);
BENCHMARK(BM_LensLightLongDouble)->Apply(Sizes);
BENCHMARK(BM_LensPatchFloor)->Apply(Sizes);
BENCHMARK(BM_Noise)->Apply(NoiseSizes);
BENCHMARK(BM_NoiseStraightforward)->Apply(NoiseSizes);
BENCHMARK(BM_NoiseWritesFloor)->Apply(NoiseSizes);

// Each name must equal the registered one to the letter: function, arguments joined by slashes,
// then /real_time where the benchmark uses wall time.
std::vector<Comparison> Comparisons()
{
    std::vector<Comparison> all;
    for (const std::string size : {"3840/2160", "640/480"}) {
        // The last place in the list is taken as the fastest set, so four sets give /3. This
        // relies on the list running from the portable set upwards and not being empty.
        const std::string fastest = "/" + std::to_string(HeldKernelSets().size() - 1);
        for (std::size_t set = HeldKernelSets().size(); set-- > 0;) {
            const std::string path = "/" + std::to_string(set);
            all.push_back({"BM_LeafBlend/" + size + path, "BM_ReadTwoWriteOne/" + size});
            all.push_back({"BM_TintFade/" + size + path, "BM_ReadOneWriteOne/" + size});
            all.push_back({"BM_Blur/" + size + path, "BM_ReadTwoWriteOne/" + size});
        }
        // The widest set against the one before it.
        if (HeldKernelSets().size() > 2) {
            // Three sets compare /2 with /1. With two sets the one before is the portable one, and
            // the pair is left out.
            const std::string before = "/" + std::to_string(HeldKernelSets().size() - 2);
            for (const std::string pass : {"BM_LeafBlend/", "BM_TintFade/", "BM_Blur/"})
                all.push_back({pass + size + fastest, pass + size + before});
        }
        if (size == "3840/2160") {
            all.push_back({"BM_LeafBlend/" + size + fastest, "BM_ReadTwoWriteOneStreamed/" + size});
            all.push_back({"BM_TintFade/" + size + fastest, "BM_ReadOneWriteOneStreamed/" + size});
            all.push_back({"BM_ReadTwoWriteOneStreamed/" + size, "BM_ReadTwoWriteOne/" + size});
            all.push_back({"BM_ReadOneWriteOneStreamed/" + size, "BM_ReadOneWriteOne/" + size});
        }
        all.push_back({"BM_LeafBlend/" + size + fastest, "BM_LeafBlendLongDouble/" + size});
        all.push_back({"BM_TintFade/" + size + fastest, "BM_TintFadeLongDouble/" + size});
        all.push_back({"BM_Blur/" + size + fastest, "BM_BlurStraightforward/" + size});
        all.push_back({"BM_LeafBlendLongDouble/" + size, "BM_ReadTwoWriteOne/" + size});
        all.push_back({"BM_TintFadeLongDouble/" + size, "BM_ReadOneWriteOne/" + size});
        all.push_back({"BM_BlurStraightforward/" + size, "BM_ReadTwoWriteOne/" + size});
        all.push_back({"BM_LensLight/" + size, "BM_LensPatchFloor/" + size});
        all.push_back({"BM_LensLight/" + size, "BM_LensLightLongDouble/" + size});
        all.push_back({"BM_Noise/" + size, "BM_NoiseWritesFloor/" + size});
        all.push_back({"BM_Noise/" + size, "BM_NoiseStraightforward/" + size});
    }
    for (int position = 1; position <= 99; ++position) {
        // An empty second name goes with the floor timed alongside, and the shared label ties the
        // 99 positions together.
        all.push_back({"BM_LeafBlendAt/3840/2160/" + std::to_string(position), "", "blend at positions 1..99, 3840/2160"});
        all.push_back({"BM_TintFadeAt/3840/2160/" + std::to_string(position), "", "tint at positions 1..99, 3840/2160"});
    }
    // The same test as in main guards the registration of the peers, so their names are asked for
    // only when they exist.
    if (PeersHeld()) {
        const std::string fastest = "/" + std::to_string(HeldKernelSets().size() - 1);
        for (const std::string size : {"3840/2160", "640/480"}) {
            all.push_back({"BM_LeafBlend/" + size + fastest, "BM_PeerBlend/" + size});
            all.push_back({"BM_Blur/" + size + fastest, "BM_PeerCross/" + size});
            all.push_back({"BM_PeerBlend/" + size, "BM_ReadTwoWriteOne/" + size});
            all.push_back({"BM_PeerCross/" + size, "BM_ReadTwoWriteOne/" + size});
        }
        // Here the second name is given, so the positions are all set against one peer run, made
        // at BlendPosition and at another moment, and not against the floor beside them.
        for (int position = 1; position <= 99; ++position)
            all.push_back({"BM_LeafBlendAt/3840/2160/" + std::to_string(position), "BM_PeerBlend/3840/2160",
                           "blend at positions 1..99 against cv::addWeighted, 3840/2160"});
    }
    all.push_back({"BM_LeafBlendAt/640/480/20", ""});
    all.push_back({"BM_TintFadeAt/640/480/20", ""});
    AddPagesComparisons(all);
    AddStoresComparisons(all);
    for (const std::string threads : {"1", "2", "4", "8"}) {
        const std::string at = "/3840/2160/" + threads + "/real_time";
        // The floor runs on one thread and without the wall time suffix, so the ratios for 1, 2, 4
        // and 8 threads share one baseline and show how the pass scales.
        all.push_back({"BM_LeafBlendThreads" + at, "BM_ReadTwoWriteOne/3840/2160"});
        all.push_back({"BM_TintFadeThreads" + at, "BM_ReadOneWriteOne/3840/2160"});
        all.push_back({"BM_BlurThreads" + at, "BM_ReadTwoWriteOne/3840/2160"});
    }
    return all;
}

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    // Must come before the benchmarks run: those that open no thread scope work with this count,
    // and the thread scopes return to it.
    vell::threads::SetCount(1);
    if (vell::bench::PeersHeld()) {
        // Holds the peers to one thread as well, to match the count set above for the passes they
        // are compared with.
        vell::bench::PeersOnOneThread();
        // These two are registered by hand because the choice is made at run time; it has to
        // happen before RunWithRatios.
        benchmark::RegisterBenchmark("BM_PeerBlend", vell::bench::BM_PeerBlend)->Apply(vell::bench::Sizes);
        benchmark::RegisterBenchmark("BM_PeerCross", vell::bench::BM_PeerCross)->Apply(vell::bench::Sizes);
    }
    return vell::bench::RunWithRatios(argc, argv, vell::bench::Comparisons());
}
