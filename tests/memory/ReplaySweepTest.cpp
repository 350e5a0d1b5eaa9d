// vell-replay's run, in this process, with each of its allocations failed
// in turn, for BMP and PNG output: it writes the bytes of a run without
// failures, or fails with the one line the tool prints (naming the picture
// or the output where there is one) and leaves no output behind.

#include "memory/SweepPictures.h"

#include "support/FailingAllocation.h"

#include "effects/Random.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "replay/RunReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace vell::test {
namespace {

TEST(ReplaySweep, EveryFailedAllocationGivesTheBytesOrOneLineAndNoOutput)
{
    const TempDir dir;
    WriteSweepPictures(dir.Path());
    // Positions of their own again, for the tables kept.
    const std::vector<std::string> events = {"blend=41", "tint=59", "blur", "light", "tick"};
    replay::TReplayOptions options;
    options.Dir = os::Utf8FromPath(dir.Path());
    options.Threads = 1;
    for (const std::string& event : events)
        options.Events.push_back(replay::ParseEvent(event));

    const std::string outOfMemory(messages::OutOfMemory);
    for (const std::string out : {"out.bmp", "out.png"}) {
        SCOPED_TRACE(out);
        const TBytes expected = ReplayedBytes(dir.Path(), events, "expected-" + out);
        options.Out = os::Utf8FromPath(dir.Path() / out);
        const std::vector<std::string> allowed = {
            "Cannot write file " + options.Out + ": " + outOfMemory,
            os::Utf8FromPath(dir.Path() / "landscape.bmp") + ": " + outOfMemory,
            os::Utf8FromPath(dir.Path() / "leafs.bmp") + ": " + outOfMemory,
            os::Utf8FromPath(dir.Path() / "lens.bmp") + ": " + outOfMemory,
            outOfMemory, // an event's own
        };
        const std::vector<std::string> entries = DirEntries(dir.Path());
        const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
            SCOPED_TRACE(failAt);
            RandSeed = 0;
            std::string message;
            TArmedAllocations armed(failAt);
            try {
                replay::RunReplay(options, {});
            } catch (const Exception& error) {
                message = error.Message();
            } catch (const std::bad_alloc&) {
                message = outOfMemory;
            } catch (const std::exception& error) {
                message = error.what();
            }
            const std::int64_t made = armed.Count();
            if (message.empty()) {
                EXPECT_EQ(ReadFile(dir.Path() / out), expected);
                std::filesystem::remove(dir.Path() / out);
            } else {
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), message), allowed.end()) << message;
            }
            EXPECT_EQ(DirEntries(dir.Path()), entries);
            return made;
        });
        EXPECT_GT(points, 0);
        std::printf("vell-replay to %s: %lld allocation points, every one failed\n", out.c_str(),
                    static_cast<long long>(points));
    }
}

} // namespace
} // namespace vell::test
