// Every allocation that start-up and each event make, failed one at a
// time: a run either gives the pictures of a run without failures or
// fails with "Out of memory" and leaves its pictures as they were (at
// start-up: the pictures before it loaded, the one that failed empty, the
// rest absent); the effects then run on whatever is left.

#include "memory/SweepPictures.h"

#include "support/FailingAllocation.h"

#include "effects/Random.h"
#include "platform/graphics/Exceptions.h"
#include "platform/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <new>

namespace vell::test {
namespace {

TShapes ShapesOf(const TPictureSet& set)
{
    return {Shape(set.Landscape), Shape(set.Leafs), Shape(set.Work), Shape(set.Lens)};
}

// Event on Set with its FailAt-th allocation failed: Work and the random
// state stay as they were, or Work comes out as Expected. Returns the
// allocations the event made.
std::int64_t RunFailing(TPictureSet& set, const TEvent& event, const TBytes& expected, std::int64_t failAt)
{
    RandSeed = 0;
    const std::string before = Shape(set.Work);
    TArmedAllocations armed(failAt);
    bool failed = false;
    try {
        RunEvent(set, event);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    const std::int64_t made = armed.Count();
    if (failed) {
        EXPECT_EQ(Shape(set.Work), before);
        EXPECT_EQ(RandSeed, 0u);
    } else {
        EXPECT_EQ(EncodeBmp(set.Work->Store()), expected);
    }
    return made;
}

class PictureSweep : public testing::Test {
protected:
    void SetUp() override
    {
        WriteSweepPictures(Dir.Path());
        Files = {os::Utf8FromPath(Dir.Path() / "landscape.bmp"), os::Utf8FromPath(Dir.Path() / "leafs.bmp"),
                 os::Utf8FromPath(Dir.Path() / "lens.bmp")};
    }
    TPictureSet Loaded() const
    {
        TPictureSet set;
        LoadPictureSet(set, Files);
        return set;
    }
    TempDir Dir;
    TPictureFiles Files;
};

TEST_F(PictureSweep, StartUpLoadsAllOrNothingAtEveryFailedAllocation)
{
    const TShapes whole = ShapesOf(Loaded());
    const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
        SCOPED_TRACE(failAt);
        TPictureSet set;
        TArmedAllocations armed(failAt);
        std::string failedFile;
        try {
            LoadPictureSet(set, Files);
        } catch (const EOutOfMemory& error) {
            failedFile = error.FileName();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "failed with " << error.what();
        }
        const std::int64_t made = armed.Count();
        const TShapes shapes = ShapesOf(set);
        if (failedFile.empty()) {
            EXPECT_EQ(shapes, whole);
        } else {
            // The failure stops at the picture it names.
            const std::string names[] = {Files.Landscape, Files.Leafs, Files.Landscape, Files.Lens};
            const std::size_t k = ExpectStoppedAtOnePicture(shapes, whole);
            EXPECT_EQ(names[k], failedFile) << k;
        }
        RunEveryKind(set);
        return made;
    });
    EXPECT_GT(points, 0);
    std::printf("start-up: %lld allocation points, every one failed\n", static_cast<long long>(points));
}

// Each event on the loaded pictures, its allocations failed in turn: Work
// and the random state stay as they were, or come out as vell-replay
// makes them.
TEST_F(PictureSweep, EachEventGivesItsPictureOrLeavesWorkAsItWas)
{
    for (const TSweepEvent& sweep : SweepEvents) {
        SCOPED_TRACE(sweep.Name);
        const TBytes expected = ReplayedBytes(Dir.Path(), {sweep.Argument}, std::string(sweep.Name) + ".bmp");
        const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
            SCOPED_TRACE(failAt);
            TPictureSet set = Loaded();
            const std::int64_t made = RunFailing(set, sweep.Event, expected, failAt);
            RunEveryKind(set);
            return made;
        });
        EXPECT_GE(points, 0);
        std::printf("%s: %lld allocation points, every one failed\n", sweep.Name, static_cast<long long>(points));
    }
}

// 2048 x 512 at 24 bits: 3 MiB, worth six parts. Rows of bytes that do
// not repeat, so that a part that went wrong shows.
TBytes PartsWorthBmp(std::uint32_t seed)
{
    constexpr std::int32_t width = 2048, height = 512;
    TBytes pixels(std::size_t{width} * 3 * height);
    for (std::uint8_t& byte : pixels) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return MakeBmp({.Width = width, .Height = height, .Pixels = std::move(pixels)});
}

// The same on pictures large enough for parts, on eight threads, with the
// helpers ended before each run so that starting them is failed too: a
// helper that cannot be started only makes the pass run on fewer, with the
// bytes one thread gives.
class PictureSweepOnThreads : public PictureSweep {
protected:
    void SetUp() override
    {
        PictureSweep::SetUp();
        WriteFile(Dir.Path() / "landscape.bmp", PartsWorthBmp(1));
        WriteFile(Dir.Path() / "leafs.bmp", PartsWorthBmp(2));
        threads::SetCount(8);
    }
    void TearDown() override
    {
        threads::EndHelpers();
        threads::SetCount(threads::DefaultCount());
    }
};

TEST_F(PictureSweepOnThreads, EachEventGivesTheBytesOfOneThreadOrLeavesWorkAsItWas)
{
    // The kinds that run in parts (light and a tick touch a lens-sized
    // patch on the calling thread), at positions of their own for the
    // tables kept.
    const TSweepEvent events[] = {
        {"blend", {TEventKind::Blend, 23}, "blend=23"},
        {"tint", {TEventKind::Tint, 71}, "tint=71"},
        {"blur", {TEventKind::Blur, 0}, "blur"},
    };
    for (const TSweepEvent& sweep : events) {
        SCOPED_TRACE(sweep.Name);
        const TBytes expected =
            ReplayedBytes(Dir.Path(), {"--threads", "1", sweep.Argument}, std::string(sweep.Name) + ".bmp");
        const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
            SCOPED_TRACE(failAt);
            TPictureSet set = Loaded();
            threads::EndHelpers();
            return RunFailing(set, sweep.Event, expected, failAt);
        });
        EXPECT_GT(points, 0);
        std::printf("%s on 8 threads: %lld allocation points, every one failed\n", sweep.Name,
                    static_cast<long long>(points));
    }
}

} // namespace
} // namespace vell::test
