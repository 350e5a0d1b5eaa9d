// What the pool costs a pass: waking its helpers for a pass with nothing to
// do and waiting for them, against the pass they would share, a tint of
// 3840 x 2160 pictures on one thread. On Windows this is where the system's
// waits show: MinGW-w64's C++ library waits on kernel semaphores, which
// under Wine are requests to its server.

#include "support/RatioReporter.h"

#include "effects/TintFade.h"
#include "picture/Rastrum.h"
#include "platform/threads/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

namespace vell::bench {
namespace {

struct TThreadScope {
    std::int32_t Saved = threads::Count();
    explicit TThreadScope(std::int32_t count) { threads::SetCount(count); }
    ~TThreadScope() { threads::SetCount(Saved); }
};

// range(0): the threads.
void BM_EmptyPass(benchmark::State& state)
{
    const auto parts = static_cast<std::int32_t>(state.range(0));
    const TThreadScope threads(parts);
    std::atomic<std::int32_t> seen{0};
    auto part = [&](std::int32_t, std::int32_t) { seen.fetch_add(1, std::memory_order_relaxed); };
    for (auto _ : state)
        threads::RunTogether(parts, part);
    benchmark::DoNotOptimize(seen.load());
}

void BM_TintPassOnOneThread(benchmark::State& state)
{
    const TThreadScope threads(1);
    TRastrum landscape, work;
    landscape.SetSize(3840, 2160);
    work.SetSize(3840, 2160);
    for (auto _ : state)
        TintFade(&landscape, &work, 63);
}

BENCHMARK(BM_EmptyPass)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TintPassOnOneThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::vector<Comparison> Comparisons()
{
    std::vector<Comparison> all;
    for (const std::string threads : {"2", "4", "8"})
        all.push_back({"BM_EmptyPass/" + threads + "/real_time", "BM_TintPassOnOneThread/real_time"});
    return all;
}

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    return vell::bench::RunWithRatios(argc, argv, vell::bench::Comparisons());
}
