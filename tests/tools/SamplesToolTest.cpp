// vell-samples run as a process.

#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vell::test {
namespace {

// Runs the samples tool as a child process, each time in a new temporary folder that is also its
// working directory, and judges it by exit status, captured text and the names left on disk. The
// table covers the command line: 0 for an answered option or a finished run, 2 for arguments it
// refuses. The other tests set an obstacle in the folder first, then run the tool and expect
// status 1 with the exact message.
TEST(Samples, OptionsAreAnsweredOrRefusedAndNeverTakenForTheFolder)
{
    struct {
        std::vector<std::string> Args;
        int Status;
        std::string OutStart, ErrStart;
        std::vector<std::string> Entries;
    } const cases[] = {
        // Without the line end, which is "\r\n" on Windows.
        {{"--help"}, 0, "usage: vell-samples DIR", "", {}},
        {{"--version"}, 0, "vell-samples ", "", {}},
        {{"out", "--help"}, 0, "usage: vell-samples DIR", "", {}},
        {{"-x"}, 2, "", "vell-samples: unknown option \"-x\"\n", {}},
        {{}, 2, "", "usage: vell-samples DIR\n", {}},
        {{"one", "two"}, 2, "", "usage: vell-samples DIR\n", {}},
        {{"--", "--help"}, 0, "", "", {"--help"}},
        {{"pictures"}, 0, "", "", {"pictures"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.empty() ? std::string("(none)") : c.Args.back());
        const TempDir dir;
        const TToolRun run = RunTool(VELL_SAMPLES_EXE, c.Args, {dir.Path()});
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        // rfind from position 0 can match only at the start, so this is a prefix test. An empty
        // OutStart matches whatever was printed.
        EXPECT_EQ(run.Out.rfind(c.OutStart, 0), 0u) << run.Out;
        EXPECT_EQ(run.Err.rfind(c.ErrStart, 0), 0u) << run.Err;
        // An empty ErrStart would match any message above, so this also requires silence exactly
        // where no message is expected.
        EXPECT_EQ(c.ErrStart.empty(), run.Err.empty()) << run.Err;
        // The whole listing is compared: a refused command line must create nothing, while "--"
        // followed by "--help" must create a folder of that name.
        EXPECT_EQ(DirEntries(dir.Path()), c.Entries);
        for (const auto& folder : c.Entries)
            EXPECT_EQ(DirEntries(dir.Path() / folder), (std::vector<std::string>{"landscape.bmp", "leafs.bmp", "lens.bmp"}));
    }
}

TEST(Samples, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    const TempDir dir;
    // A regular file as the parent makes creating "file/sub" fail.
    WriteFile(dir.Path() / "file", std::vector<std::uint8_t>{1});
    const TToolRun run = RunTool(VELL_SAMPLES_EXE, {"file/sub"}, {dir.Path()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-samples: Cannot create folder file/sub: " + reasons::NotAFolder + "\n");
}

// Each picture is put in place whole, as vell-replay puts its result: a
// failure names the file and the system's reason, and keeps the old file.
TEST(Samples, APictureThatCannotBeWrittenIsNamedWithTheReason)
{
    const TempDir dir;
    // A folder under the picture's name blocks the second picture only.
    std::filesystem::create_directories(dir.Path() / "pictures" / "leafs.bmp");
    const TToolRun run = RunTool(VELL_SAMPLES_EXE, {"pictures"}, {dir.Path()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-samples: Cannot create file " + Joined("pictures", "leafs.bmp") + ": " +
                           reasons::IsAFolder + "\n");
    // landscape.bmp was finished before the failure, leafs.bmp is still the folder, and lens.bmp
    // was not reached. A leftover temporary file would show here too.
    EXPECT_EQ(DirEntries(dir.Path() / "pictures"), (std::vector<std::string>{"landscape.bmp", "leafs.bmp"}));
}

#if defined(_WIN32)
TEST(Samples, APictureHeldOpenIsNamedAsTheSharingViolationItIsAndKept)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "pictures");
    const std::vector<std::uint8_t> previous(3000, 0x5A);
    WriteFile(dir.Path() / "pictures" / "leafs.bmp", previous);
    // Share mode 0 refuses every other open of the file while this handle lives.
    const HANDLE held = CreateFileW((dir.Path() / "pictures" / "leafs.bmp").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const TToolRun run = RunTool(VELL_SAMPLES_EXE, {"pictures"}, {dir.Path()});
    // Closed before the checks, since reading the file back below would meet the same sharing
    // violation.
    CloseHandle(held);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-samples: Cannot create file " + Joined("pictures", "leafs.bmp") + ": " +
                           std::system_category().message(ERROR_SHARING_VIOLATION) + "\n");
    EXPECT_EQ(ReadFile(dir.Path() / "pictures" / "leafs.bmp"), previous);
    EXPECT_EQ(DirEntries(dir.Path() / "pictures"), (std::vector<std::string>{"landscape.bmp", "leafs.bmp"}));
}
#endif

} // namespace
} // namespace vell::test
