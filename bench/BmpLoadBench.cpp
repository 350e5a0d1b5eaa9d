// Loading a 3840 by 2160 BMP, 24-bit and 8-bit, against a plain copy of the
// same bytes, and against a plain read of the same file.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/bmp/BmpFormat.h"
#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/bmp/ByteWriter.h"
#include "platform/graphics/PixelConversion.h"
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Rows of this width need no padding in either format: 3840 * 3 = 11520 bytes and 3840 bytes are
// both multiples of the four that BMP rows are rounded up to.
constexpr std::int32_t Width = 3840;
constexpr std::int32_t Height = 2160;

// A bottom-up picture with a 40-byte header and a grey ramp of pixels.
std::vector<std::uint8_t> MakeBmp(int bitCount)
{
    // A palette holds 256 entries of four bytes, 1024 in all, and goes between the headers and the
    // pixels; the 24-bit file has none.
    const std::uint32_t paletteBytes = bitCount == 8 ? 256 * 4 : 0;
    const auto rowBytes = static_cast<std::uint32_t>(vell::RowBytes(Width, bitCount));
    const std::uint32_t offset = vell::bmp::FileHeaderBytes + vell::bmp::InfoHeaderBytes + paletteBytes;
    std::vector<std::uint8_t> out{'B', 'M'};
    vell::TByteWriter put(out);
    // The size field covers the whole file: with headers of 14 and 40 bytes, 54 + 11520 * 2160 =
    // 24883254 for 24-bit and 1078 + 3840 * 2160 = 8295478 for 8-bit.
    put.U32(offset + rowBytes * Height);
    put.U32(0);
    put.U32(offset);
    put.U32(vell::bmp::InfoHeaderBytes);
    put.I32(Width);
    // A positive height is what marks the rows as stored from the bottom up.
    put.I32(Height);
    put.U16(1);
    put.U16(static_cast<std::uint32_t>(bitCount));
    // Six zero fields finish the 40-byte header after the 16 bytes already put. Zero compression
    // means plain pixels, and zero colours used means the full 256 at 8-bit.
    for (int i = 0; i < 6; ++i)
        put.U32(0);
    // The multiplication repeats the index in three bytes and leaves the fourth zero, so entry 2
    // becomes 0x020202, a grey.
    for (std::uint32_t i = 0; i < paletteBytes / 4; ++i)
        put.U32(i * 0x010101u);
    // Growing the vector comes after the last put, since the writer builds the headers in this
    // same vector. Widening rowBytes first makes the product a size_t.
    out.resize(offset + std::size_t{rowBytes} * Height);
    for (std::size_t i = offset; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(i * 7);
    return out;
}

// The first call builds both pictures, whichever depth it asks for, and the references stay valid
// until exit. A bit count other than 24 gets the 8-bit file.
const std::vector<std::uint8_t>& File(int bitCount)
{
    static const std::vector<std::uint8_t> rgb24 = MakeBmp(24);
    static const std::vector<std::uint8_t> pal8 = MakeBmp(8);
    return bitCount == 24 ? rgb24 : pal8;
}

// The same files on disk, removed at exit.
struct DiskFiles {
    DiskFiles()
    {
        // The random number keeps the names of two runs at the same time apart, so that one does
        // not remove the other's files.
        const std::string base = (std::filesystem::temp_directory_path() / "vell-bench-").string() +
                                 std::to_string(std::random_device{}());
        Rgb24 = base + "-24.bmp";
        Pal8 = base + "-8.bmp";
        Write(Rgb24, File(24));
        Write(Pal8, File(8));
    }
    ~DiskFiles()
    {
        std::remove(Rgb24.c_str());
        std::remove(Pal8.c_str());
    }
    static void Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // a benchmark opens the file. Binary mode stops Windows from expanding bytes that look
        // like newlines.
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string& Name(int bitCount) const { return bitCount == 24 ? Rgb24 : Pal8; }
    std::string Rgb24;
    std::string Pal8;
};

// Built on first use, so a run filtered down to the in-memory benchmarks writes nothing to disk.
const DiskFiles& Disk()
{
    static const DiskFiles files;
    return files;
}

// Call this after the timing loop, when the iteration count is final.
void Bytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CopyBytes(benchmark::State& state, int bitCount)
{
    const auto& file = File(bitCount);
    for (auto _ : state) {
        // A fresh vector per iteration puts allocation and release into the baseline as well as
        // the copy.
        std::vector<std::uint8_t> copy(file.begin(), file.end());
        benchmark::DoNotOptimize(copy.data());
    }
    Bytes(state, file.size());
}

void BM_ReadBmp(benchmark::State& state, int bitCount)
{
    const auto& file = File(bitCount);
    for (auto _ : state) {
        vell::TPixelStore store = vell::ReadBmp(file);
        benchmark::DoNotOptimize(store.Data());
    }
    Bytes(state, file.size());
}

void BM_ReadAndConvert(benchmark::State& state, int bitCount)
{
    const auto& file = File(bitCount);
    for (auto _ : state) {
        vell::TPixelStore store = vell::ConvertToBgr24(vell::ReadBmp(file));
        benchmark::DoNotOptimize(store.Data());
    }
    // The rate counts bytes of the source file, not of the converted store, so it stays comparable
    // with BM_CopyBytes on the same file.
    Bytes(state, file.size());
}

void BM_ReadFile(benchmark::State& state, int bitCount)
{
    // Asking for the name before the loop also creates the files, which keeps writing them out of
    // the timing.
    const std::string& name = Disk().Name(bitCount);
    for (auto _ : state) {
        std::ifstream in(name, std::ios::binary);
        std::vector<std::uint8_t> bytes(File(bitCount).size());
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    Bytes(state, File(bitCount).size());
}

void BM_LoadFromFile(benchmark::State& state, int bitCount)
{
    const std::string& name = Disk().Name(bitCount);
    for (auto _ : state) {
        vell::TBitmap picture;
        picture.LoadFromFile(name);
        // Asking for 24-bit makes the 8-bit file pay for its conversion here too.
        picture.SetPixelFormat(vell::TPixelFormat::pf24bit);
        benchmark::DoNotOptimize(picture.ScanLine(0));
    }
    Bytes(state, File(bitCount).size());
}

// The tag becomes part of the name, as in BM_CopyBytes/24bit, and main spells these names out;
// change both together.
BENCHMARK_CAPTURE(BM_CopyBytes, 24bit, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBmp, 24bit, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAndConvert, 24bit, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyBytes, 8bit, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBmp, 8bit, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAndConvert, 8bit, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFile, 24bit, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFromFile, 24bit, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFile, 8bit, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFromFile, 8bit, 8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The first name of a pair is measured against the second: decoding from memory against the
    // copy, loading from disk against the plain read.
    return vell::bench::RunWithRatios(argc, argv,
                                      {{"BM_ReadBmp/24bit", "BM_CopyBytes/24bit"},
                                       {"BM_ReadAndConvert/24bit", "BM_CopyBytes/24bit"},
                                       {"BM_ReadBmp/8bit", "BM_CopyBytes/8bit"},
                                       {"BM_ReadAndConvert/8bit", "BM_CopyBytes/8bit"},
                                       {"BM_LoadFromFile/24bit", "BM_ReadFile/24bit"},
                                       {"BM_LoadFromFile/8bit", "BM_ReadFile/8bit"}});
}
