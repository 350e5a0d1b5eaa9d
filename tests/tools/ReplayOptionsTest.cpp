// The replay tool's command line and progress line, in this process.

#include "replay/Progress.h"
#include "replay/ReplayOptions.h"
#include "replay/UsageError.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vell::replay {
namespace {

using TArgs = std::vector<std::string>;
using test::Joined;

// An event without a count gets 1 and one without a position gets 0, while 007 is read as decimal
// 7. TotalEvents adds up the counts, not the entries: 200 + 5 × 1 = 205.
TEST(ReplayOptions, ReadsEventsInOrderWithTheirCountsAndPositions)
{
    const TReplayOptions options = ParseReplayOptions(TArgs{"200*tick", "blend=0", "tint=100", "light", "blur", "1*blend=007"});
    const std::vector<TReplayEvent> expected = {
        {{TEventKind::Tick, 0}, 200}, {{TEventKind::Blend, 0}, 1}, {{TEventKind::Tint, 100}, 1},
        {{TEventKind::Light, 0}, 1},  {{TEventKind::Blur, 0}, 1},  {{TEventKind::Blend, 7}, 1},
    };
    EXPECT_EQ(options.Events, expected);
    EXPECT_EQ(options.Out, "work.bmp");
    EXPECT_EQ(TotalEvents(options.Events), 205);
}

// A file given by its own option wins over --dir and is not joined to that folder: with
// --dir=pics, a.bmp stays a.bmp while the other two pictures are looked for in pics. The output
// never moves with --dir.
TEST(ReplayOptions, PlacesThePicturesByDirAndTheFilesGivenInstead)
{
    struct {
        const char* Name;
        TArgs Args;
        TPictureFiles Files;
        std::string Out;
    } const cases[] = {
        {"defaults", {"blur"}, {"landscape.bmp", "leafs.bmp", "lens.bmp"}, "work.bmp"},
        {"dir",
         {"--dir", "pics", "blur"},
         {Joined("pics", "landscape.bmp"), Joined("pics", "leafs.bmp"), Joined("pics", "lens.bmp")},
         "work.bmp"},
        {"dir and a file instead, with =",
         {"--dir=pics", "--landscape=a.bmp", "--out=o.bmp", "blur"},
         {"a.bmp", Joined("pics", "leafs.bmp"), Joined("pics", "lens.bmp")},
         "o.bmp"},
        {"every file instead",
         {"--landscape", "a.bmp", "--leafs", "b.bmp", "--lens", "c.bmp", "-o", "o.bmp", "blur"},
         {"a.bmp", "b.bmp", "c.bmp"},
         "o.bmp"},
        {"the last one counts", {"-o", "x.bmp", "--out", "y.bmp", "blur"}, {}, "y.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReplayOptions options = ParseReplayOptions(c.Args);
        const TPictureFiles files = PictureFiles(options);
        EXPECT_EQ(files.Landscape, c.Files.Landscape);
        EXPECT_EQ(files.Leafs, c.Files.Leafs);
        EXPECT_EQ(files.Lens, c.Files.Lens);
        EXPECT_EQ(options.Out, c.Out);
    }
}

// Without --format, only the last ending decides, in upper or lower case: a.png.bmp is a BMP, and
// so is the bare name png, which has no dot. A given --format wins over the ending and changes the
// default name only: work.bmp becomes work.png, but a name given with -o is kept as it is.
TEST(ReplayOptions, ChoosesTheFormatByTheOutputsEndingUnlessGiven)
{
    struct {
        TArgs Args;
        TOutputFormat Format;
        std::string Out;
    } const cases[] = {
        {{"blur"}, TOutputFormat::Bmp, "work.bmp"},
        {{"-o", "a.png", "blur"}, TOutputFormat::Png, "a.png"},
        {{"-o", "a.PnG", "blur"}, TOutputFormat::Png, "a.PnG"},
        {{"-o", "png", "blur"}, TOutputFormat::Bmp, "png"},
        {{"-o", "a.png.bmp", "blur"}, TOutputFormat::Bmp, "a.png.bmp"},
        {{"-o", ".png", "blur"}, TOutputFormat::Png, ".png"},
        {{"--format", "png", "blur"}, TOutputFormat::Png, "work.png"},
        {{"--format=PNG", "-o", "a", "blur"}, TOutputFormat::Png, "a"},
        {{"--format", "bmp", "-o", "a.png", "blur"}, TOutputFormat::Bmp, "a.png"},
        {{"--format", "png", "--format", "bmp", "blur"}, TOutputFormat::Bmp, "work.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TReplayOptions options = ParseReplayOptions(c.Args);
        EXPECT_EQ(OutputFormat(options), c.Format);
        EXPECT_EQ(options.Out, c.Out);
    }
    // The near misses, one letter too many or too few, show that the whole word has to match.
    for (const char* format : {"gif", "", "pngx", "bm"}) {
        SCOPED_TRACE(format);
        EXPECT_THROW(ParseReplayOptions(TArgs{"--format=" + std::string(format), "blur"}), EUsageError);
    }
}

// No option leaves the count unset, which keeps "not given" apart from a given 1. 0 and 65 lie
// just outside the range, and 99999999999 does not fit in 32 bits.
TEST(ReplayOptions, TakesAThreadCountFromOneToSixtyFour)
{
    EXPECT_EQ(ParseReplayOptions(TArgs{"blur"}).Threads, std::nullopt);
    EXPECT_EQ(ParseReplayOptions(TArgs{"--threads", "1", "blur"}).Threads, 1);
    EXPECT_EQ(ParseReplayOptions(TArgs{"--threads=64", "blur"}).Threads, 64);
    for (const char* count : {"0", "65", "-1", "+2", "two", "", "99999999999"}) {
        SCOPED_TRACE(count);
        EXPECT_THROW(ParseReplayOptions(TArgs{"--threads", count, "blur"}), EUsageError);
    }
}

// Here --help is taken as an event of an unknown name, so the parser throws instead of setting
// Help.
TEST(ReplayOptions, AfterADoubleDashEverythingIsAnEvent)
{
    EXPECT_THROW(ParseReplayOptions(TArgs{"--", "--help"}), EUsageError);
    EXPECT_EQ(ParseReplayOptions(TArgs{"--", "tick"}).Events.size(), 1u);
}

// A count stands once, before the name, and numbers are plain digits: no sign, space or exponent.
// Unlike formats, event names depend on case, so Blur is refused. The two longest numbers do not
// fit in 32 bits.
TEST(ReplayOptions, RefusesMalformedEvents)
{
    for (const char* event : {"*tick", "2*3*tick", "tick*2", "-2*tick", "blend=", "blend=1e2", "blend= 5", "Blur", "",
                              "99999999999*tick", "tint=100000000000"}) {
        SCOPED_TRACE(event);
        EXPECT_THROW(ParseEvent(event), EUsageError);
    }
}

// The wrong argument comes first in both pairs, so the parser must not throw on it before it has
// looked at the rest. Help also lifts the need for an event.
TEST(ReplayOptions, HelpOrVersionWinsOverAnyError)
{
    EXPECT_TRUE(ParseReplayOptions(TArgs{"sharpen", "--help"}).Help);
    EXPECT_TRUE(ParseReplayOptions(TArgs{"--fast", "--version"}).Version);
    EXPECT_TRUE(ParseReplayOptions(TArgs{"--help"}).Events.empty());
}

// A clock the test moves by hand.
struct TFakeTime {
    // Starts at the clock's epoch; the tests depend only on the time that passes from there.
    std::chrono::steady_clock::time_point Now{};
    std::string Shown;

    // Both callbacks hold a pointer to this object, so it must outlive the TProgress and stay
    // where it is. Shown gathers every text written, so a test sees each redraw and not just the
    // last.
    TProgress Progress(std::int64_t total)
    {
        return TProgress(total, [this](std::string_view text) { Shown += text; }, [this] { return Now; });
    }
    void Advance(std::chrono::milliseconds by) { Now += by; }
};

// The steps end at 400 + 590 = 990 ms, just short of the second, and even the step that reaches
// the total draws nothing. The inner block destroys the progress before the check, so a text
// written at its end would be caught too.
TEST(ReplayProgress, StaysQuietForTheFirstSecond)
{
    TFakeTime time;
    {
        TProgress progress = time.Progress(3);
        time.Advance(std::chrono::milliseconds(400));
        progress.Step(1);
        time.Advance(std::chrono::milliseconds(590));
        progress.Step(2);
        progress.Step(3);
    }
    EXPECT_EQ(time.Shown, "");
}

// Each drawing starts with a carriage return, which puts it over the one before on a terminal. The
// first comes at exactly 1000 ms, and a step 50 ms later is left out.
TEST(ReplayProgress, RedrawsOneLineAFewTimesASecondAndEndsOnTheTotal)
{
    TFakeTime time;
    TProgress progress = time.Progress(400);
    time.Advance(std::chrono::milliseconds(1000));
    progress.Step(120);
    EXPECT_EQ(time.Shown, "\rvell-replay: 120 of 400 events");

    time.Advance(std::chrono::milliseconds(50));
    progress.Step(121); // too soon after the last drawing
    EXPECT_EQ(time.Shown, "\rvell-replay: 120 of 400 events");

    progress.Step(400); // the last one is always drawn
    // Finish ends the line once: the second call must not add another newline.
    progress.Finish();
    progress.Finish();
    EXPECT_EQ(time.Shown, "\rvell-replay: 120 of 400 events\rvell-replay: 400 of 400 events\n");
}

} // namespace
} // namespace vell::replay
