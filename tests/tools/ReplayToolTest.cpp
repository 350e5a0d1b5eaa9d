// vell-replay run as a process on small pictures written by each test.

#include "tools/PngDecoder.h"
#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"
#include "support/SpecialFiles.h"

#include "effects/Random.h"
#include "picture/PictureSet.h"
#include "picture/Rastrum.h"
#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "replay/ReplayEvent.h"
#include "replay/RunEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vell::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;
using TPictureMaker = std::function<std::unique_ptr<TRastrum>()>;

// A picture whose channels vary independently across it, so that a pixel
// read from the wrong place, picture or channel shows.
TPictureMaker Painted(std::int32_t width, std::int32_t height, int salt)
{
    // The sizes and salt are copied into the lambda, so the maker outlives the call that built it,
    // and each use paints a new picture. The cast keeps the low byte of each sum: with salt 1, red
    // at (0, 0) is 53, and at (9, 0) it is 261 + 53 = 314, stored as 58.
    return [=] {
        auto picture = std::make_unique<TRastrum>();
        picture->SetSize(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture->WritePixel(x, y,
                                    {static_cast<std::uint8_t>(x * 29 + y * 7 + salt * 53),
                                     static_cast<std::uint8_t>(x * x + y * 13 + salt),
                                     static_cast<std::uint8_t>(x * y * 3 + salt * 11 + 40)});
        return picture;
    };
}

// A picture given by colour-table indices, row 0 first.
TPictureMaker FromIndices(std::vector<TPixel24> palette, std::vector<std::vector<int>> rows)
{
    // Palette and rows are copied into the maker as well. There must be at least one row, since
    // the first one sets the width; the other rows must be of that length, and each index must lie
    // within the palette.
    return [=] {
        auto picture = std::make_unique<TRastrum>();
        picture->SetSize(static_cast<std::int32_t>(rows[0].size()), static_cast<std::int32_t>(rows.size()));
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                picture->WritePixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), palette[rows[y][x]]);
        return picture;
    };
}

// The three input pictures, held as makers so that one scene can be written to a folder for the
// tool and painted afresh for Expected. A test that swaps a maker after WriteTo changes what is
// expected but not what lies on disk.
struct TScene {
    // 33 pixels take 99 bytes, so each 24-bit row is filled up to 100.
    TPictureMaker Landscape = Painted(33, 21, 1); // odd width: rows carry fill bytes
    // The area common to this and the default landscape is 20 × 21 pixels.
    TPictureMaker Leafs = Painted(20, 25, 2);     // narrower and taller: only part is shared
    TPictureMaker Lens = Painted(7, 5, 3);

    // Saves under the names the tool looks for when no option names another file.
    void WriteTo(const fs::path& dir) const
    {
        // Some tests pass a subfolder that does not exist yet; a folder already there is no error.
        fs::create_directories(dir);
        Landscape()->SaveToFile((dir / "landscape.bmp").string());
        Leafs()->SaveToFile((dir / "leafs.bmp").string());
        Lens()->SaveToFile((dir / "lens.bmp").string());
    }
};

using TEvents = std::vector<std::string>;

// The file the events leave, run by the tool's own runner in this process
// on freshly made pictures, from the random sequence's start-up state: what
// the tool must write once it has read its options and its pictures.
TBytes Expected(const TScene& scene, const TEvents& events)
{
    // The landscape is painted twice, as two separate pictures with equal pixels, so drawing in
    // one leaves the other as it was.
    TPictureSet pictures{scene.Landscape(), scene.Leafs(), scene.Landscape(), scene.Lens()};
    std::vector<replay::TReplayEvent> parsed;
    for (const std::string& event : events)
        parsed.push_back(replay::ParseEvent(event));
    // The seed is shared by the whole test process, and an earlier call may have moved it on,
    // while each tool run starts in a new process. Without this line the result could depend on
    // which tests ran before.
    RandSeed = 0;
    replay::RunEvents(pictures, parsed);
    // Encoded to the bytes of a whole BMP file, so callers compare headers and fill bytes along
    // with the pixels.
    return EncodeBmp(pictures.Work->Store());
}

// Six arguments but eight events, as 3*tick counts for three. The blend comes back at the end,
// after the other events have changed the pictures.
const TEvents LongSequence = {"blend=40", "blur", "light", "3*tick", "tint=70", "blend=40"};

// Runs the tool with its output streams captured and no terminal. The size limit, when given, caps
// the files the process may write.
TToolRun Replay(const fs::path& workingDir, const std::vector<std::string>& args, std::optional<std::uint64_t> sizeLimit = {})
{
    // The braces fill TToolLaunch by position: the folder first, then the file size limit.
    // Reordering its members would change what this passes.
    return RunTool(VELL_REPLAY_EXE, args, {workingDir, sizeLimit});
}

// Uses EXPECT throughout, so a failed run is reported with its message and the caller still goes
// on to compare the files. It suits runs whose standard error is not a terminal; on one, a long
// run prints a progress line.
void ExpectSuccess(const TToolRun& run)
{
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Not a terminal: no progress line, and nothing else either.
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "");
}

// --- events ---------------------------------------------------------------

// What each event does to the pictures is the window's own (its test runs
// the window and the runner side by side); here the tool runs it on the
// pictures it read.
TEST(Replay, WritesWhatItsRunnerLeavesInWork)
{
    const TempDir dir;
    const TScene scene;
    scene.WriteTo(dir.Path());

    ExpectSuccess(Replay(dir.Path(), LongSequence));
    // With no -o the result goes to work.bmp in the working folder.
    EXPECT_EQ(ReadFile(dir.Path() / "work.bmp"), Expected(scene, LongSequence));
}

// The two runs are separate processes whose arguments differ in the output name alone, so anything
// taken from the clock, from memory addresses or from the other run would show as differing bytes.
TEST(Replay, SameEventsGiveTheSameBytesOnEveryRun)
{
    const TempDir dir;
    TScene().WriteTo(dir.Path());

    std::vector<std::string> first = LongSequence;
    // The option comes after the events here, so this also relies on the two being accepted in
    // either order.
    first.insert(first.end(), {"-o", "first.bmp"});
    std::vector<std::string> second = LongSequence;
    second.insert(second.end(), {"-o", "second.bmp"});
    ExpectSuccess(Replay(dir.Path(), first));
    ExpectSuccess(Replay(dir.Path(), second));
    EXPECT_EQ(ReadFile(dir.Path() / "first.bmp"), ReadFile(dir.Path() / "second.bmp"));
}

// --- options --------------------------------------------------------------

TEST(Replay, ReadsThePicturesFromDirAndAFileGivenInsteadAsItStands)
{
    const TempDir root;
    TScene scene;
    scene.WriteTo(root.Path() / "pictures");
    // Made beforehand because the tool does not create the folder of its output; a missing one is
    // an error, as the table of bad input below shows.
    fs::create_directory(root.Path() / "results");
    // 30 × 22 against the default 33 × 21: if the tool took the landscape from the folder after
    // all, the size of the result would already differ.
    const TPictureMaker otherLandscape = Painted(30, 22, 9);
    otherLandscape()->SaveToFile((root.Path() / "other.bmp").string());

    // other.bmp lies in the working folder and not in pictures, so the run succeeds only if a file
    // given by option is looked up as written, without --dir put before it. The leafs and lens
    // still come from pictures.
    ExpectSuccess(Replay(root.Path(), {"--dir", "pictures", "--landscape", "other.bmp", "--out", "results/out.bmp",
                                       "blend=60", "light"}));

    // Swapped after the scene was written, so pictures/landscape.bmp keeps the default picture and
    // only the expectation follows the option.
    scene.Landscape = otherLandscape;
    EXPECT_EQ(ReadFile(root.Path() / "results/out.bmp"),
              Expected(scene, {"blend=60", "light"}));
    // Naming an output replaces the default one; it does not add a second file.
    EXPECT_FALSE(fs::exists(root.Path() / "work.bmp"));
}

TEST(Replay, TakesTheLeafsAndLensGivenInstead)
{
    const TempDir dir;
    TScene scene;
    scene.WriteTo(dir.Path());
    // Both makers are swapped after WriteTo, so leafs.bmp and lens.bmp still hold the default
    // pictures, and a run that ignored the options would give other bytes.
    scene.Leafs = Painted(33, 21, 4);
    scene.Lens = Painted(33, 2, 5); // as wide as the landscape
    scene.Leafs()->SaveToFile((dir.Path() / "green.bmp").string());
    scene.Lens()->SaveToFile((dir.Path() / "strip.bmp").string());

    // Here the long options carry their values after an equals sign; the test above gives them as
    // separate arguments. Both forms must work.
    ExpectSuccess(Replay(dir.Path(), {"--leafs=green.bmp", "--lens=strip.bmp", "-o", "out.bmp", "blend=35", "2*light"}));

    EXPECT_EQ(ReadFile(dir.Path() / "out.bmp"), Expected(scene, {"blend=35", "2*light"}));
}

// The folder is left empty on purpose: a run that went on to load pictures would fail. In the
// second case sharpen is no known event and would end with status 2 by itself, so --help has to
// win over errors in the other arguments.
TEST(Replay, HelpAndVersionAnswerWithoutRunning)
{
    const TempDir dir;
    struct {
        std::vector<std::string> Args;
        std::string OutStart;
    } const cases[] = {
        {{"--help"}, "Usage: vell-replay [options] EVENT..."},
        {{"blur", "sharpen", "--help"}, "Usage: vell-replay [options] EVENT..."},
        {{"--version"}, "vell-replay "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back());
        const TToolRun run = Replay(dir.Path(), c.Args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        // rfind with position 0 can match only at the very start, so this checks a prefix; the
        // rest of the help or version text is free to change.
        EXPECT_EQ(run.Out.rfind(c.OutStart, 0), 0u) << run.Out;
        EXPECT_TRUE(DirEntries(dir.Path()).empty());
    }
}

TEST(Replay, ReplacesAnExistingOutputAndKeepsItsMode)
{
    const TempDir dir;
    const TScene scene;
    scene.WriteTo(dir.Path());
    // Longer than the new file, which is 54 + 21 × 100 = 2154 bytes, so that writing over the old
    // one without cutting it short would leave a tail of 0xEE.
    WriteFile(dir.Path() / "work.bmp", TBytes(5000, 0xEE));
    // As the system keeps it: Windows has only a read-only attribute.
    fs::permissions(dir.Path() / "work.bmp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Read back rather than taken from the line above, because the system may keep only part of
    // the mode asked for.
    const fs::perms mode = fs::status(dir.Path() / "work.bmp").permissions();

    ExpectSuccess(Replay(dir.Path(), {"tint=30"}));

    EXPECT_EQ(ReadFile(dir.Path() / "work.bmp"), Expected(scene, {"tint=30"}));
    EXPECT_EQ(fs::status(dir.Path() / "work.bmp").permissions(), mode);
    // The exact list also shows that no temporary file stays behind.
    EXPECT_EQ(DirEntries(dir.Path()), (std::vector<std::string>{"landscape.bmp", "leafs.bmp", "lens.bmp", "work.bmp"}));
}

TEST(Replay, ShowsProgressOnATerminalOnlyWhenARunTakesOverASecond)
{
    if (!TerminalAvailable())
        GTEST_SKIP() << "no console with a screen to show the tool's standard error (Wine needs a display for one)";
    const TempDir dir;
    TScene().WriteTo(dir.Path());
    // The third member puts the tool's standard error on a terminal, where the progress line is
    // drawn.
    TToolLaunch onTerminal{dir.Path(), {}, true};

    const TToolRun quick = RunTool(VELL_REPLAY_EXE, {"blur"}, onTerminal);
    EXPECT_EQ(quick.Status, 0);
    EXPECT_EQ(quick.Err, "");

    // A run of some two seconds on this machine, whatever its speed and
    // build, from the time a shorter run takes; again if the start of a
    // process (slow under Wine) made the estimate short.
    const auto timed = [&](std::int64_t ticks, TToolRun& run) {
        // The time covers the start of the process as well as the ticks, so for small counts it
        // overstates the cost of a tick and the next estimate comes out short.
        const auto start = std::chrono::steady_clock::now();
        run = RunTool(VELL_REPLAY_EXE, {std::to_string(ticks) + "*tick"}, onTerminal);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    TToolRun slow;
    std::int64_t ticks = 2000;
    double took = timed(ticks, slow);
    // Aims at two seconds by proportion, and at least doubles the count. If 2000 ticks took 0.1 s,
    // the next run has 40000; if they took 1.2 s, proportion gives 3333 and doubling wins with
    // 4000. It stops once a line has appeared, the run took 1.5 s, or three more rounds are done.
    for (int round = 0; round < 3 && slow.Err.empty() && took < 1.5; ++round) {
        ticks = std::max<std::int64_t>(ticks * 2, static_cast<std::int64_t>(static_cast<double>(ticks) * 2.0 / took));
        took = timed(ticks, slow);
    }
    EXPECT_EQ(slow.Status, 0);
    // Skips only when the last run was both silent and short. A silent run of 1.5 s or more goes
    // on and fails the checks below.
    if (slow.Err.empty() && took < 1.5)
        GTEST_SKIP() << "the run was too quick to need a progress line";
    // The last line drawn must show the full count, with the number done equal to the number asked
    // for.
    const std::string total = std::to_string(ticks) + " of " + std::to_string(ticks) + " events";
    if (!TerminalIsAScreen()) {
        // The terminal turns the line end into "\r\n".
        const std::string last = "\rvell-replay: " + total + "\r\n";
        // A terminal that is no screen records every redraw, so the text may hold several lines.
        // How many depends on the speed of the machine, and only the first and the last are
        // checked.
        EXPECT_EQ(slow.Err.rfind("\rvell-replay: ", 0), 0u) << slow.Err;
        // An ASSERT, because with a shorter text the subtraction below would wrap around and
        // substr would throw.
        ASSERT_GE(slow.Err.size(), last.size());
        EXPECT_EQ(slow.Err.substr(slow.Err.size() - last.size()), last);
    } else {
        // A console's screen: each line drawn over the one before.
        EXPECT_EQ(slow.Err, "vell-replay: " + total + "\n");
    }
}

// --- PNG ------------------------------------------------------------------

// The file as a decoder of its own reads it, which must find the BMP's
// form: 8-bit RGB, not interlaced.
TDecodedPng DecodeRgbPng(const TBytes& file)
{
    // If the decoder refuses the file, the fields may still hold their defaults, with -1 for
    // colour type and interlace, so several of these checks can fail together. The first one gives
    // the cause.
    const TDecodedPng decoded = DecodePng(file);
    EXPECT_FALSE(decoded.Failed) << "the decoder cannot read the file";
    EXPECT_EQ(decoded.BitDepth, 8);
    EXPECT_EQ(decoded.ColourType, PngColourRgb);
    EXPECT_EQ(decoded.Interlace, PngNotInterlaced);
    return decoded;
}

// The BMP's pixels in the same order.
std::vector<std::uint8_t> BmpPixels(const fs::path& file)
{
    // Read through the program's own picture class, whose row 0 is the top one, so the order
    // matches TDecodedPng::Rgb: top row first, three bytes a pixel, no fill bytes.
    TRastrum bmp;
    bmp.LoadFromFile(file.string());
    std::vector<std::uint8_t> rgb;
    for (std::int32_t y = 0; y < bmp.Height(); ++y)
        for (std::int32_t x = 0; x < bmp.Width(); ++x) {
            TPixel24 p;
            bmp.ReadPixel(x, y, p);
            // Spelled out channel by channel, since the result must be red, green, blue whatever
            // order the BMP file stores.
            rgb.insert(rgb.end(), {p.Red, p.Green, p.Blue});
        }
    return rgb;
}

TEST(Replay, WritesAPngOfTheSamePixelsAsTheBmp)
{
    // File is listed apart from Output because one case names no output and must get the default
    // work.png. PNG is asked for either by the ending, in any mix of cases, or by --format under a
    // name that does not say so.
    struct {
        const char* Name;
        std::int32_t Width, Height;
        std::vector<std::string> Output; // the arguments that ask for PNG
        const char* File;
    } const cases[] = {
        {"one pixel", 1, 1, {"-o", "out.png"}, "out.png"},
        {"odd width, upper-case ending", 33, 21, {"-o", "out.PNG"}, "out.PNG"},
        {"a row of 3 bytes, by --format", 1, 9, {"--format=png", "-o", "out.picture"}, "out.picture"},
        {"odd width, default name", 45, 3, {"--format", "png"}, "work.png"},
        {"wider than tall, mixed case", 257, 2, {"-o", "sub/out.Png"}, "sub/out.Png"},
        {"wider than libpng's default limit", 1000001, 1, {"-o", "wide.png"}, "wide.png"},
    };
    const TEvents events = {"blend=40", "light", "tick", "blur"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempDir dir;
        TScene scene;
        // Only the landscape changes size from case to case, as the result takes its width and
        // height.
        scene.Landscape = Painted(c.Width, c.Height, 8);
        scene.WriteTo(dir.Path());
        // Made for every case, though a single one writes into it; it does no harm to the rest.
        fs::create_directory(dir.Path() / "sub");

        std::vector<std::string> pngArgs = c.Output;
        pngArgs.insert(pngArgs.end(), events.begin(), events.end());
        std::vector<std::string> bmpArgs = {"-o", "twin.bmp"};
        bmpArgs.insert(bmpArgs.end(), events.begin(), events.end());
        // Wine's encoder is libpng with its default limit of a million pixels
        // a row: there the run fails cleanly.
        if (c.Width > 1000000 && UnderWine()) {
            const TToolRun run = Replay(dir.Path(), pngArgs);
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, "vell-replay: Stream write error\n");
            // A failed encoder must leave no partial file under the output's name.
            EXPECT_FALSE(fs::exists(dir.Path() / c.File));
            continue;
        }
        // The same events run twice, once for each format, so any difference between the decoded
        // pixels and the BMP's comes from writing the PNG.
        ExpectSuccess(Replay(dir.Path(), pngArgs));
        ExpectSuccess(Replay(dir.Path(), bmpArgs));

        const TDecodedPng decoded = DecodeRgbPng(ReadFile(dir.Path() / c.File));
        EXPECT_EQ(decoded.Width, static_cast<std::uint32_t>(c.Width));
        EXPECT_EQ(decoded.Height, static_cast<std::uint32_t>(c.Height));
        EXPECT_EQ(decoded.Rgb, BmpPixels(dir.Path() / "twin.bmp"));
        // Ties the BMP to the runner in this process. Without it, both files could hold the same
        // wrong picture and the comparison above would still pass.
        EXPECT_EQ(ReadFile(dir.Path() / "twin.bmp"), Expected(scene, events));
    }
}

// --format decides over the ending of the name, and its value is accepted in upper case too.
TEST(Replay, FormatBmpWritesABmpWhateverTheName)
{
    const TempDir dir;
    const TScene scene;
    scene.WriteTo(dir.Path());

    ExpectSuccess(Replay(dir.Path(), {"--format", "BMP", "-o", "out.png", "tint=30"}));

    EXPECT_EQ(ReadFile(dir.Path() / "out.png"), Expected(scene, {"tint=30"}));
}

// --- bad input ------------------------------------------------------------

struct TBadCase {
    // Also the last part of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* Name;
    std::vector<std::string> Args;
    // May be empty, when the arguments or the size limit are all that is wrong.
    std::function<void(const fs::path& dir)> Spoil; // what is wrong besides the arguments
    std::string Message;                            // the whole of standard error
    // In this table 2 stands for a mistake in the events or options, and 1 for a file that cannot
    // be read, used or written.
    int Status;
    // In bytes. Rows that leave it out run without a limit; rows that set it are skipped where a
    // process cannot be limited.
    std::optional<std::uint64_t> FileSizeLimit = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }

class ReplayBadInput : public testing::TestWithParam<TBadCase> {};

// Fails with one line and leaves the directory as it was: no output, no
// temporary file, and an existing output untouched.
TEST_P(ReplayBadInput, FailsWithOneLineAndWritesNothing)
{
    const TBadCase& c = GetParam();
    const TempDir dir;
    TScene().WriteTo(dir.Path());
    if (c.FileSizeLimit && !ProcessLimitsAvailable())
        GTEST_SKIP() << "no file size limit for one process on this system";
    // Calling an empty std::function would throw, so rows without a Spoil step are passed over.
    if (c.Spoil)
        c.Spoil(dir.Path());
    // A skip raised inside a helper called by Spoil returns only from that helper, so the test has
    // to look for it and leave by itself.
    if (IsSkipped())
        return;

    // Listed after Spoil, so that whatever it made or removed counts as the state to be kept.
    const std::vector<std::string> before = DirEntries(dir.Path());
    const TToolRun run = Replay(dir.Path(), c.Args, c.FileSizeLimit);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err, c.Message);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(DirEntries(dir.Path()), before);

    // The same failure again, now with a file already at the default output. Rows that write there
    // must keep the old 3000 bytes; for rows with another output it is a bystander that must not
    // change either.
    const TBytes previous(3000, 0x5A);
    WriteFile(dir.Path() / "work.bmp", previous);
    const std::vector<std::string> withOutput = DirEntries(dir.Path());
    EXPECT_EQ(Replay(dir.Path(), c.Args, c.FileSizeLimit).Status, c.Status);
    EXPECT_EQ(ReadFile(dir.Path() / "work.bmp"), previous);
    EXPECT_EQ(DirEntries(dir.Path()), withOutput);
}

// A file that is not there is no error, and the result is dropped so that rows can use this as a
// plain step.
void Remove(const fs::path& file) { fs::remove(file); }

// The first rows are mistakes on the command line, with values just outside the accepted ranges
// such as 101, -1, 0 and 2147483648. Next come input pictures that are missing, malformed or no
// regular file, and last the outputs that cannot be created or written whole. Messages are
// compared in full, line end included.
const TBadCase BadCases[] = {
    {"UnknownEvent", {"blur", "sharpen"}, {}, "vell-replay: unknown event \"sharpen\"\n", 2},
    {"EventWithAStrayValue", {"blur=3"}, {}, "vell-replay: unknown event \"blur=3\"\n", 2},
    {"PositionAbove100", {"blend=101"}, {},
     "vell-replay: \"blend=101\": the position must be a whole number from 0 to 100\n", 2},
    {"NegativePosition", {"tint=-1"}, {},
     "vell-replay: \"tint=-1\": the position must be a whole number from 0 to 100\n", 2},
    {"PositionNotANumber", {"tint=7x"}, {},
     "vell-replay: \"tint=7x\": the position must be a whole number from 0 to 100\n", 2},
    {"PositionMissing", {"blend"}, {},
     "vell-replay: \"blend\": the position must be a whole number from 0 to 100\n", 2},
    {"CountZero", {"0*tick"}, {},
     "vell-replay: \"0*tick\": the count must be a whole number from 1 to 2147483647\n", 2},
    {"CountTooLarge", {"2147483648*tick"}, {},
     "vell-replay: \"2147483648*tick\": the count must be a whole number from 1 to 2147483647\n", 2},
    {"UnknownOption", {"--fast", "blur"}, {}, "vell-replay: unknown option \"--fast\"\n", 2},
    {"OptionWithoutItsValue", {"blur", "-o"}, {}, "vell-replay: option -o needs a value\n", 2},
    {"OptionWithAnEmptyValue", {"--dir=", "blur"}, {}, "vell-replay: option --dir needs a value\n", 2},
    {"ShortOptionWithAnEmptyValue", {"-o", "", "blur"}, {}, "vell-replay: option -o needs a value\n", 2},
    {"NoEvents", {}, {}, "vell-replay: no events given (try --help)\n", 2},
    {"UnknownFormat", {"--format", "gif", "blur"}, {}, "vell-replay: unknown format \"gif\" (bmp or png)\n", 2},

    {"LandscapeMissing", {"blur"}, [](const fs::path& d) { Remove(d / "landscape.bmp"); },
     "vell-replay: Cannot open file landscape.bmp\n", 1},
    {"LensMissing", {"blur"}, [](const fs::path& d) { Remove(d / "lens.bmp"); },
     "vell-replay: Cannot open file lens.bmp\n", 1},
    {"DirWithoutPictures", {"--dir", "elsewhere", "blur"}, [](const fs::path& d) { fs::create_directory(d / "elsewhere"); },
     "vell-replay: Cannot open file " + Joined("elsewhere", "landscape.bmp") + "\n", 1},
    {"LeafsNotABitmap", {"blur"}, [](const fs::path& d) { WriteFile(d / "leafs.bmp", TBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}); },
     "vell-replay: leafs.bmp: Bitmap image is not valid\n", 1},
    {"LensCutShort", {"light"},
     [](const fs::path& d) {
         TBytes lens = ReadFile(d / "lens.bmp");
         // The 54 header bytes stay whole. The 7 × 5 lens has rows of 21 bytes filled up to 24,
         // 120 in all, so 30 bytes end 6 bytes into the second stored row: the header is accepted
         // and the failure comes while reading pixels.
         lens.resize(54 + 30);
         WriteFile(d / "lens.bmp", lens);
     },
     "vell-replay: lens.bmp: Stream read error\n", 1},
    // Refused at once: opening a FIFO used to wait for a writer.
    {"LensIsAFifo", {"blur"}, [](const fs::path& d) { Remove(d / "lens.bmp"); MakeFifo(d / "lens.bmp"); },
     "vell-replay: Cannot open file lens.bmp\n", 1},
    {"LeafsIsASocket", {"blur"}, [](const fs::path& d) { Remove(d / "leafs.bmp"); BindSocket(d / "leafs.bmp"); },
     "vell-replay: Cannot open file leafs.bmp\n", 1},
    {"LandscapeIsADevice", {"blur"}, [](const fs::path& d) { Remove(d / "landscape.bmp"); LinkToADevice(d / "landscape.bmp"); },
     "vell-replay: Cannot open file landscape.bmp\n", 1},
    {"LensIsAFolder", {"--lens", "sub", "blur"}, [](const fs::path& d) { fs::create_directory(d / "sub"); },
     "vell-replay: Cannot open file sub\n", 1},
#if defined(_WIN32)
    // Devices by their reserved names, in any folder: the null device reads
    // as an empty file, the console waits for a key.
    {"LandscapeIsTheNullDevice", {"--landscape", "NUL", "blur"}, {}, "vell-replay: Cannot open file NUL\n", 1},
    {"LensIsTheConsole", {"--lens", "CON", "blur"}, {}, "vell-replay: Cannot open file CON\n", 1},
#endif
    {"LandscapeOfNoBytes", {"blur"}, [](const fs::path& d) { WriteFile(d / "landscape.bmp", TBytes{}); },
     "vell-replay: landscape.bmp holds no pixels: there is no picture to write\n", 1},

    {"OutputInAMissingDirectory", {"-o", "missing/work.bmp", "blur"}, {},
     "vell-replay: Cannot create file missing/work.bmp: " + reasons::NoSuchFolder + "\n", 1},
    {"PngOutputInAMissingDirectory", {"-o", "missing/work.png", "blur"}, {},
     "vell-replay: Cannot create file missing/work.png: " + reasons::NoSuchFolder + "\n", 1},
    {"PngByFormatInAMissingDirectory", {"--format", "png", "-o", "missing/out", "blur"}, {},
     "vell-replay: Cannot create file missing/out: " + reasons::NoSuchFolder + "\n", 1},
    {"OutputIsADirectory", {"-o", "taken", "blur"}, [](const fs::path& d) { fs::create_directory(d / "taken"); },
     "vell-replay: Cannot create file taken: " + reasons::IsAFolder + "\n", 1},
    // The file is 33 × 21 pixels: 2154 bytes. A size limit stands in for a
    // full disk.
    {"OutputCannotBeWrittenWhole", {"blur"}, {}, "vell-replay: Cannot write file work.bmp: File too large\n", 1, 2000},
    {"PngCannotBeWrittenWhole", {"-o", "work.png", "blur"}, {}, "vell-replay: Cannot write file work.png: File too large\n", 1, 100},
};

// Names each test after its row, so one row can be run by itself with a filter.
INSTANTIATE_TEST_SUITE_P(Replay, ReplayBadInput, testing::ValuesIn(BadCases),
                         [](const testing::TestParamInfo<TBadCase>& row) { return row.param.Name; });

// --- pictures of other depths ---------------------------------------------

// A BMP with a 40-byte header and a colour table.
TBytes PalettedBmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                   const std::vector<TPixel24>& palette, const TBytes& data)
{
    // Packs the arguments into a layout for MakeBmp. The data must already be in file form, with
    // fill bytes or run codes and the rows in stored order; a negative height marks a top-down
    // file.
    BmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = bits;
    layout.Compression = compression;
    // Gives the real length of the table, which may be shorter than the depth allows: ten colours
    // at 4 bits instead of sixteen.
    layout.ColorsUsed = static_cast<std::uint32_t>(palette.size());
    layout.Pixels = data;
    // Each entry becomes one number with red in the third byte and blue in the lowest: {10, 200,
    // 30} gives 0x0AC81E.
    for (const TPixel24& colour : palette)
        layout.Palette.push_back(std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue);
    return MakeBmp(layout);
}

// One landscape in two forms: the bytes of a file of low depth, and a maker for the same pixels.
struct TDepthCase {
    const char* Name;
    TBytes File;
    TPictureMaker Twin; // the same picture built pixel by pixel at 24 bits
};

void PrintTo(const TDepthCase& c, std::ostream* os) { *os << c.Name; }

class ReplayLandscapeDepth : public testing::TestWithParam<TDepthCase> {};

TEST_P(ReplayLandscapeDepth, GivesWhatItsTwentyFourBitTwinGives)
{
    const TEvents events = {"blend=30", "blur", "light", "tick", "tint=55", "light", "2*blur"};
    TScene scene;
    scene.Landscape = GetParam().Twin;
    // Leafs and lens are small because the landscapes are too, the smallest being 5 × 3; the 3 × 2
    // lens fits into each of them.
    scene.Leafs = Painted(5, 5, 6);
    scene.Lens = Painted(3, 2, 7);

    // Two folders, as both runs write the default work.bmp and read a landscape.bmp of their own.
    const TempDir paletted, twin;
    scene.WriteTo(paletted.Path());
    // Has to follow WriteTo, which has just saved the 24-bit twin under this name; the other way
    // round, both runs would read the twin.
    WriteFile(paletted.Path() / "landscape.bmp", GetParam().File);
    scene.WriteTo(twin.Path());

    ExpectSuccess(Replay(paletted.Path(), events));
    ExpectSuccess(Replay(twin.Path(), events));
    const TBytes result = ReadFile(paletted.Path() / "work.bmp");
    EXPECT_EQ(result, ReadFile(twin.Path() / "work.bmp"));
    // The runs agreeing with each other is not enough: this also holds them to the runner in this
    // process, working on the twin.
    EXPECT_EQ(result, Expected(scene, events));
}

const std::vector<TPixel24> TwoColours = {{10, 200, 30}, {250, 5, 128}};
// The leftmost pixel is the highest bit. Row 0 is 1001110101, stored as 10011101 and then 01 with
// six unused bits, the last row in the data below.
const std::vector<std::vector<int>> OneBitRows = {
    {1, 0, 0, 1, 1, 1, 0, 1, 0, 1},
    {0, 1, 1, 0, 0, 1, 1, 1, 1, 0},
    {1, 1, 0, 0, 0, 0, 1, 0, 1, 1},
};
// 10 pixels a row in 2 bytes, then 2 fill bytes; bottom row first.
const TBytes OneBitData = {0b11000010, 0b11000000, 0, 0, //
                           0b01100111, 0b10000000, 0, 0, //
                           0b10011101, 0b01000000, 0, 0};

const std::vector<TPixel24> TenColours = {{0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {0, 255, 0},
                                          {255, 0, 0},   {17, 130, 240},  {90, 60, 30},  {200, 10, 150},
                                          {33, 66, 99},  {128, 128, 128}};
// In an encoded run the two halves of the colour byte take turns: 0x02 0x08 gives 0, 8 at the end
// of row 0, and 0x07 0x12 gives 1212121. Seven literal pixels take four bytes, the last half
// unused. All ten colours occur.
const std::vector<std::vector<int>> FourBitRows = {
    {9, 9, 9, 9, 9, 0, 8},
    {5, 5, 5, 1, 2, 3, 4},
    {3, 4, 5, 6, 7, 8, 9},
    {1, 2, 1, 2, 1, 2, 1},
};
// Runs, absolute runs and line ends, bottom row first.
const TBytes FourBitRle = {
    0x07, 0x12, 0x00, 0x00,                                     // row 3: one run of alternating 1 and 2
    0x00, 0x07, 0x34, 0x56, 0x78, 0x90, 0x00, 0x00,             // row 2: seven pixels as they stand
    0x03, 0x55, 0x00, 0x04, 0x12, 0x34, 0x00, 0x00,             // row 1: a run, then four as they stand
    0x05, 0x99, 0x02, 0x08, 0x00, 0x01,                         // row 0: two runs, then the end
};

const std::vector<TPixel24> TwelveColours = {{1, 2, 3},     {250, 240, 230}, {0, 128, 255}, {64, 0, 32},
                                             {99, 199, 49}, {255, 0, 255},   {12, 34, 56},  {78, 90, 12},
                                             {200, 200, 0}, {0, 200, 200},   {5, 5, 250},   {140, 70, 35}};
// Each of the twelve colours is used at least once, so a wrong entry anywhere in the table changes
// the result.
const std::vector<std::vector<int>> EightBitRows = {
    {0, 1, 2, 3, 4},
    {11, 10, 9, 8, 7},
    {5, 6, 11, 0, 5},
};
// A top-down file (negative height): row 0 first, 5 bytes and 3 fill bytes.
const TBytes EightBitData = {0, 1, 2, 3, 4, 0, 0, 0, 11, 10, 9, 8, 7, 0, 0, 0, 5, 6, 11, 0, 5, 0, 0, 0};

// Values of the compression field in a BMP header: pixels stored plainly, and below it run-length
// coding at 4 bits.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle4 = 2;

// Must stay below the tables it copies, as objects in one source file are initialised in the order
// they are defined. The top-down file has height -3 while its twin is an ordinary picture 3 rows
// high, so the tool's output must not depend on how the input's rows were stored.
const TDepthCase DepthCases[] = {
    {"OneBit", PalettedBmp(10, 3, 1, BiRgb, TwoColours, OneBitData), FromIndices(TwoColours, OneBitRows)},
    {"FourBitRle", PalettedBmp(7, 4, 4, BiRle4, TenColours, FourBitRle), FromIndices(TenColours, FourBitRows)},
    {"EightBitTopDown", PalettedBmp(5, -3, 8, BiRgb, TwelveColours, EightBitData),
     FromIndices(TwelveColours, EightBitRows)},
};

INSTANTIATE_TEST_SUITE_P(Replay, ReplayLandscapeDepth, testing::ValuesIn(DepthCases),
                         [](const testing::TestParamInfo<TDepthCase>& row) { return row.param.Name; });

} // namespace
} // namespace vell::test
