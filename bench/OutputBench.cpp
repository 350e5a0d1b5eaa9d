// Writing a 3840 x 2160 result (some 24 MB) and a 256 MiB one the way
// vell-replay does (streamed from the store in pieces, chunked, sent to the
// disk as it goes, fsync, rename), against the plainest safe write of the
// same bytes: one write of a ready file, flush, rename, through the same
// system calls.

#include "support/RatioReporter.h"

#include "platform/files/OutputSystem.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/graphics/PixelStore.h"
#include "replay/OutputFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace vell::bench {
namespace {

// Beside the build, on the disk a user's results go to, not on a tmpfs.
const std::filesystem::path Folder = std::filesystem::current_path() / "bench-output";

TPixelStore Picture(std::int32_t width, std::int32_t height)
{
    TPixelStore store = TPixelStore::Allocate(width, height, 24);
    for (std::size_t i = 0; i < store.Size(); ++i)
        store.Data()[i] = static_cast<std::uint8_t>(i * 37);
    return store;
}

void BM_WriteOutput(benchmark::State& state)
{
    const TPixelStore store = Picture(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    std::filesystem::create_directories(Folder);
    const std::string out = (Folder / "out.bmp").string();
    for (auto _ : state)
        replay::WriteOutput(out, [&](replay::TByteSink& file) {
            WriteBmp(store, [&](std::span<const std::uint8_t> piece) { file.Write(piece); });
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.Size()));
    std::filesystem::remove_all(Folder);
}

void BM_PlainWrite(benchmark::State& state)
{
    const TPixelStore store = Picture(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    const std::vector<std::uint8_t> bytes = EncodeBmp(store);
    std::filesystem::create_directories(Folder);
    const std::string out = (Folder / "out.bmp").string();
    for (auto _ : state) {
        const os::TTemporary temporary = os::CreateTemporaryBeside(out, out);
        std::error_code error;
        std::size_t done = 0;
        while (!error && done < bytes.size())
            done += os::WriteSome(temporary.File, std::span(bytes).subspan(done), error);
        if (!error)
            error = os::FlushToDisk(temporary.File);
        const std::error_code closed = os::Close(temporary.File);
        if (error || closed || os::PutInPlace(temporary.Path, out)) {
            os::Remove(temporary.Path);
            state.SkipWithError("the plain write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.Size()));
    std::filesystem::remove_all(Folder);
}

BENCHMARK(BM_WriteOutput)->Args({3840, 2160})->Args({9000, 9942})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Args({3840, 2160})->Args({9000, 9942})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vell::bench

int main(int argc, char** argv)
{
    return vell::bench::RunWithRatios(argc, argv,
                                      {
                                          {"BM_WriteOutput/3840/2160/real_time", "BM_PlainWrite/3840/2160/real_time"},
                                          {"BM_WriteOutput/9000/9942/real_time", "BM_PlainWrite/9000/9942/real_time"},
                                      });
}
