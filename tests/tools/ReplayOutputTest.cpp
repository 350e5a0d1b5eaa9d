// Where vell-replay's result goes, on every system: through links,
// standard output, and names up to the file system's limit. Each output is
// compared with the same run written to a plain new file.

#include "tools/ReplayOutput.h"

#include "support/Repeat.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace vell::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

// --- links ----------------------------------------------------------------

struct TLinkCase {
    const char* Name;
    std::function<void(const fs::path& dir)> Make; // links out.bmp, one way or another, to sub/real.bmp
    std::vector<std::string> Entries;              // the folder's names besides the pictures
    bool TargetExisted;
};

void PrintTo(const TLinkCase& c, std::ostream* os) { *os << c.Name; }

class ReplayThroughALink : public testing::TestWithParam<TLinkCase> {};

TEST_P(ReplayThroughALink, KeepsTheLinkAndReplacesItsTarget)
{
    const TLinkCase& c = GetParam();
    const TPictureDir dir;
    fs::create_directory(dir.Path() / "sub");
    if (c.TargetExisted)
        WriteFile(dir.Path() / "sub/real.bmp", TBytes(3000, 0x5A));
    c.Make(dir.Path());
    if (IsSkipped())
        return;
    const fs::path linkText = fs::read_symlink(dir.Path() / "out.bmp");

    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", "out.bmp"}));

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "out.bmp"));
    EXPECT_EQ(fs::read_symlink(dir.Path() / "out.bmp"), linkText);
    EXPECT_EQ(ReadFile(dir.Path() / "sub/real.bmp"), Reference());
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd(c.Entries));
    EXPECT_EQ(DirEntries(dir.Path() / "sub"), std::vector<std::string>{"real.bmp"});
}

const TLinkCase LinkCases[] = {
    {"ToAFile", [](const fs::path& d) { MakeSymlink("sub/real.bmp", d / "out.bmp"); }, {"out.bmp", "sub"}, true},
    {"ToNoFileYet", [](const fs::path& d) { MakeSymlink("sub/real.bmp", d / "out.bmp"); }, {"out.bmp", "sub"}, false},
    {"ThroughALinkOfAbsolutePath",
     [](const fs::path& d) {
         MakeSymlink(d / "sub/real.bmp", d / "hop.bmp");
         MakeSymlink("hop.bmp", d / "out.bmp");
     },
     {"hop.bmp", "out.bmp", "sub"}, true},
};

INSTANTIATE_TEST_SUITE_P(Replay, ReplayThroughALink, testing::ValuesIn(LinkCases),
                         [](const testing::TestParamInfo<TLinkCase>& row) { return row.param.Name; });

// --- standard output ----------------------------------------------------------

// Byte for byte: on Windows, past the C library's text mode, which would
// write each 0x0A as 0x0D 0x0A.
TEST(ReplayOutput, DashWritesToStandardOutput)
{
    const TPictureDir dir;
    const TToolRun piped = ReplayIn(dir.Path(), WithEvents({"-o", "-"}));
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(piped.Err, "");
    EXPECT_TRUE(piped.Out == std::string(Reference().begin(), Reference().end()));
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({}));
}

TEST(ReplayOutput, DashIsRefusedWhenStandardOutputIsATerminal)
{
    if (!TerminalAvailable())
        GTEST_SKIP() << "no console with a screen to give the tool (Wine needs a display for one)";
    const TPictureDir dir;
    TToolLaunch onTerminal;
    onTerminal.StdoutTerminal = true;
    const TToolRun refused = ReplayIn(dir.Path(), WithEvents({"--out=-"}), onTerminal);
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err, "vell-replay: standard output is a terminal: redirect it, or give -o FILE\n");
    EXPECT_EQ(refused.Out, "");

    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({}));
}

// --- runs at the same time ------------------------------------------------------

// Each run replaces the file whole, as one rename: on Windows a replace
// that another run's replace or look at the file keeps from going through
// is tried again.
TEST(ReplayOutput, RunsWritingOneFileAtOnceAllSucceedAndLeaveOneWholeResult)
{
    constexpr int Runs = 32;
    const TPictureDir dir;
    (void)Reference();
    std::vector<TToolRun> runs(Runs);
    std::vector<std::thread> threads;
    for (TToolRun& run : runs)
        threads.emplace_back([&] { run = ReplayIn(dir.Path(), WithEvents({"-o", "out.bmp"})); });
    for (std::thread& thread : threads)
        thread.join();

    for (const TToolRun& run : runs) {
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
    }
    EXPECT_EQ(ReadFile(dir.Path() / "out.bmp"), Reference());
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
}

// --- names ------------------------------------------------------------------

TEST(ReplayOutput, TakesNamesUpToTheFileSystemsLimit)
{
    const TPictureDir dir;
    // 254 and 255 bytes; the last one of two-byte characters, cut for the
    // temporary name where a character would be split.
    for (const std::string& name :
         {Repeat("n", 250) + ".bmp", Repeat("m", 251) + ".bmp", std::string("a") + Repeat("\xC3\xA9", 125) + ".bmp"}) {
        SCOPED_TRACE(name.size());
        const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", name}));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadFile(dir.Path() / os::PathFromUtf8(name)), Reference());
        EXPECT_TRUE(fs::remove(dir.Path() / os::PathFromUtf8(name)));
        EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({}));
    }
}

} // namespace
} // namespace vell::test
