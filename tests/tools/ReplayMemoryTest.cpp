// vell-replay run as a process under an address-space limit: a failed
// allocation ends the run with one line naming the file it was for, and
// threads the system refuses only make a pass run on fewer.

#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"

#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/graphics/PixelStore.h"
#include "samples/Samples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vell::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// Each case needs a limit on the tool's address space.
class ReplayMemory : public testing::Test {
protected:
    void SetUp() override
    {
        if (!ProcessLimitsAvailable())
            GTEST_SKIP() << "no address-space limit for one process on this system";
    }
};

TToolRun ReplayWithin(const fs::path& dir, const std::vector<std::string>& args, std::uint64_t limit)
{
    return RunTool(VELL_REPLAY_EXE, args, {.WorkingDir = dir, .AddressSpaceLimit = limit});
}

// An 8-bit RLE picture of 16384 × 16384 pixels, every row ended at once:
// 256 MiB at its own depth, beyond the address space the test allows.
TBytes HugeRleBmp()
{
    constexpr std::int32_t side = 16384;
    return MakeBmp({.Width = side, .Height = side, .BitCount = 8, .Compression = 1, .Palette = {0},
                    .Pixels = TBytes(std::size_t{side} * side / limits::RlePixelsPerByte)});
}

// A 24-bit picture whose bytes a compressor cannot shrink much, so that its
// PNG takes about as much memory as the picture.
TBytes NoiseBmp(std::int32_t width, std::int32_t height)
{
    TBytes pixels(static_cast<std::size_t>(RowBytes(width, 24)) * static_cast<std::size_t>(height));
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return MakeBmp({.Width = width, .Height = height, .Pixels = std::move(pixels)});
}

void WritePictures(const fs::path& dir, const TBytes& landscape, const TBytes& leafs)
{
    WriteFile(dir / "landscape.bmp", landscape);
    WriteFile(dir / "leafs.bmp", leafs);
    WriteFile(dir / "lens.bmp", EncodeBmp(samples::MakeLens()));
}

TEST_F(ReplayMemory, AFailedAllocationNamesThePicture)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
    for (const char* file : {"landscape.bmp", "lens.bmp"}) {
        SCOPED_TRACE(file);
        const TempDir dir;
        WritePictures(dir.Path(), EncodeBmp(samples::MakeLandscape()), EncodeBmp(samples::MakeLeafs()));
        WriteFile(dir.Path() / file, HugeRleBmp());
        const TToolRun run = ReplayWithin(dir.Path(), {"blur"}, 128 * MiB);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "vell-replay: " + std::string(file) + ": Out of memory\n");
    }
}

// Limits from ample down to where the pictures no longer load: 64 threads
// give the bytes of one wherever one thread succeeds (a pass short of memory
// for its helpers runs on fewer, and they give their stacks back before the
// output), and otherwise end with one line saying memory ran out, as one
// thread does (never aborting, as when a thread could not be started).
TEST_F(ReplayMemory, SixtyFourThreadsSucceedWhereverOneDoes)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limits leave";
    const TempDir dir;
    WritePictures(dir.Path(), NoiseBmp(3840, 2160), NoiseBmp(3840, 2160));
    const std::vector<std::string> events = {"blend=30", "blur", "3*light", "2*tick", "tint=40"};
    for (const char* out : {"out.bmp", "out.png"}) {
        SCOPED_TRACE(out);
        const auto run = [&](const char* threads, std::optional<std::uint64_t> limit) {
            std::vector<std::string> args = {"--threads", threads, "-o", out};
            args.insert(args.end(), events.begin(), events.end());
            fs::remove(dir.Path() / out);
            return RunTool(VELL_REPLAY_EXE, args, {.WorkingDir = dir.Path(), .AddressSpaceLimit = limit});
        };
        ASSERT_EQ(run("1", std::nullopt).Status, 0);
        const TBytes expected = ReadFile(dir.Path() / out);
        for (const std::uint64_t limit : {200 * MiB, 88 * MiB, 83 * MiB, 82 * MiB, 81 * MiB}) {
            SCOPED_TRACE(limit / 1024);
            const bool oneSucceeds = run("1", limit).Status == 0;
            const TToolRun many = run("64", limit);
            if (many.Status == 0) {
                EXPECT_EQ(ReadFile(dir.Path() / out), expected);
            } else {
                EXPECT_FALSE(oneSucceeds) << many.Err;
                EXPECT_EQ(many.Status, 1);
                EXPECT_TRUE(many.Err.starts_with("vell-replay: ") && many.Err.ends_with("Out of memory\n") &&
                            many.Err.find('\n') + 1 == many.Err.size())
                    << many.Err;
                EXPECT_FALSE(fs::exists(dir.Path() / out));
            }
        }
    }
}

// The PNG is made in memory before it is written: memory that runs out
// there is the output's, and the message names it, at any thread count.
TEST_F(ReplayMemory, MemoryThatRunsOutWhileEncodingNamesTheOutput)
{
    if (AddressSanitizer)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limits leave";
    const TempDir dir;
    const TBytes noise = NoiseBmp(2048, 2048);
    WritePictures(dir.Path(), noise, noise);
    const TBytes previous(3000, 0x5A);
    WriteFile(dir.Path() / "out.png", previous);

    for (const char* threads : {"1", "64"}) {
        SCOPED_TRACE(threads);
        bool encodingFailed = false;
        bool written = false;
        for (std::uint64_t limit = 36 * MiB; limit <= 120 * MiB && !written; limit += 6 * MiB) {
            SCOPED_TRACE(limit / MiB);
            const TToolRun run = ReplayWithin(dir.Path(), {"--threads", threads, "-o", "out.png", "blur"}, limit);
            written = run.Status == 0;
            if (written)
                break;
            EXPECT_EQ(run.Status, 1);
            if (run.Err == "vell-replay: Cannot write file out.png: Out of memory\n") {
                encodingFailed = true;
            } else {
                EXPECT_TRUE(run.Err == "vell-replay: landscape.bmp: Out of memory\n" ||
                            run.Err == "vell-replay: leafs.bmp: Out of memory\n")
                    << run.Err;
            }
            EXPECT_EQ(ReadFile(dir.Path() / "out.png"), previous);
            EXPECT_EQ(DirEntries(dir.Path()),
                      (std::vector<std::string>{"landscape.bmp", "leafs.bmp", "lens.bmp", "out.png"}));
        }
        EXPECT_TRUE(written) << "no limit up to 120 MiB was enough";
        EXPECT_TRUE(encodingFailed) << "no limit let the pictures load and stopped the encoder";
        WriteFile(dir.Path() / "out.png", previous);
    }
}

} // namespace
} // namespace vell::test
