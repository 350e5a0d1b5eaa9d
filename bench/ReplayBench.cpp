// Long replays on a 3840 x 2160 picture through the replay runner, each
// against a plain copy of the landscape into Work per event: the least any
// event that touches the whole picture could cost.

#include "support/RatioReporter.h"

#include "replay/ReplayEvent.h"
#include "replay/RunEvents.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vell::bench {
namespace {

constexpr int Width = 3840;
constexpr int Height = 2160;

// The same size and seed give the same bytes in every run, since std::mt19937 has a fixed
// sequence. The size must be set before rows are asked for, and each row gets width * 3 bytes,
// three for each pixel.
std::unique_ptr<TRastrum> RandomPicture(int width, int height, std::uint32_t seed)
{
    auto picture = std::make_unique<TRastrum>();
    picture->SetSize(width, height);
    std::mt19937 engine(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture->Row(y);
        for (int i = 0; i < width * 3; ++i)
            row[i] = static_cast<std::uint8_t>(engine() >> 24);
    }
    return picture;
}

// Built once; the lens covers a sixteenth of the landscape.
TPictureSet& Pictures()
{
    // Landscape and Work share seed 1, so Work starts as an exact copy of Landscape. The set is
    // shared by all benchmarks here and Work is not reset between them, so each one begins with
    // what the last one left.
    static TPictureSet pictures = [] {
        TPictureSet set;
        set.Landscape = RandomPicture(Width, Height, 1);
        set.Leafs = RandomPicture(Width, Height, 2);
        set.Work = RandomPicture(Width, Height, 1);
        set.Lens = RandomPicture(Width / 4, Height / 4, 3);
        return set;
    }();
    return pictures;
}

using replay::TReplayEvent;

// This is a single entry with a repeat count, not count entries: Repeated(Tick, 100) holds one
// event at position 0, to be run 100 times.
std::vector<TReplayEvent> Repeated(TEventKind kind, int count) { return {{{kind, 0}, count}}; }

std::vector<TReplayEvent> Sweep(TEventKind kind)
{
    std::vector<TReplayEvent> events;
    // Both ends are included, which makes 101 events and is why the sweeps are paired with the
    // events_101 floor.
    for (int position = 0; position <= 100; ++position)
        events.push_back({{kind, position}, 1});
    return events;
}

void ReportPerEvent(benchmark::State& state, std::int64_t events)
{
    // The flags multiply the events by the iterations, divide by the time and invert the result,
    // giving seconds per event. With 100 events, 10 iterations and 2 seconds, 1000 / 2 = 500 a
    // second becomes 0.002.
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Replay(benchmark::State& state, std::vector<TReplayEvent> events)
{
    TPictureSet& pictures = Pictures();
    for (auto _ : state) {
        replay::RunEvents(pictures, events);
        benchmark::DoNotOptimize(pictures.Work->ScanLine0());
        // The compiler must assume here that Work is read, so it can't drop writes that the next
        // pass overwrites.
        benchmark::ClobberMemory();
    }
    ReportPerEvent(state, replay::TotalEvents(events));
}

// The floor: every event copies the whole landscape into Work.
void BM_CopyPerEvent(benchmark::State& state, int events)
{
    TPictureSet& pictures = Pictures();
    for (auto _ : state) {
        // Rows are copied one at a time through Row(), so the loop depends neither on the order of
        // rows in memory nor on padding between them.
        for (int i = 0; i < events; ++i)
            for (int y = 0; y < Height; ++y)
                std::memcpy(pictures.Work->Row(y), pictures.Landscape->Row(y), std::size_t{Width} * 3);
        benchmark::DoNotOptimize(pictures.Work->ScanLine0());
        benchmark::ClobberMemory();
    }
    ReportPerEvent(state, events);
}

BENCHMARK_CAPTURE(BM_Replay, ticks_100, Repeated(TEventKind::Tick, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, lights_100, Repeated(TEventKind::Light, 100))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, blend_sweep_101, Sweep(TEventKind::Blend))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, tint_sweep_101, Sweep(TEventKind::Tint))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, blurs_10, Repeated(TEventKind::Blur, 10))->Unit(benchmark::kMillisecond);
// There is one floor for each event count used above. A replay with a new count needs a floor of
// its own.
BENCHMARK_CAPTURE(BM_CopyPerEvent, events_100, 100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyPerEvent, events_101, 101)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyPerEvent, events_10, 10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    // The names must match the registered ones, and both sides of a pair must run the same number
    // of events, or the ratio of their times would not be a ratio per event.
    return vell::bench::RunWithRatios(argc, argv,
                                      {
                                          {"BM_Replay/ticks_100", "BM_CopyPerEvent/events_100"},
                                          {"BM_Replay/lights_100", "BM_CopyPerEvent/events_100"},
                                          {"BM_Replay/blend_sweep_101", "BM_CopyPerEvent/events_101"},
                                          {"BM_Replay/tint_sweep_101", "BM_CopyPerEvent/events_101"},
                                          {"BM_Replay/blurs_10", "BM_CopyPerEvent/events_10"},
                                      });
}
