// Encoding a 3840 x 2160 result as PNG against encoding it as BMP, which is
// little more than a copy of the store: what choosing PNG costs.

#include "support/RatioReporter.h"

#include "platform/graphics/bmp/BmpWriter.h"
#include "replay/PngWriter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace vell::bench {
namespace {

constexpr int Width = 3840;
constexpr int Height = 2160;

// Smooth gradients with a little grain, as a photograph or a blended
// landscape has: neither a flat picture nor noise, which would flatter or
// punish the compression.
const TPixelStore& Picture()
{
    static const TPixelStore store = [] {
        TPixelStore picture = TPixelStore::Allocate(Width, Height, 24);
        std::mt19937 engine(7);
        for (int y = 0; y < Height; ++y) {
            std::uint8_t* row = picture.Row(y);
            for (int x = 0; x < Width; ++x) {
                const int grain = static_cast<int>(engine() >> 29);
                row[3 * x] = static_cast<std::uint8_t>(x * 255 / Width + grain);
                row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / Height + grain);
                row[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 24 + grain);
            }
        }
        return picture;
    }();
    return store;
}

void BM_EncodePng(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(replay::EncodePng(Picture()));
}

void BM_EncodeBmp(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBmp(Picture()));
}

BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    return vell::bench::RunWithRatios(argc, argv, {{"BM_EncodePng", "BM_EncodeBmp"}});
}
