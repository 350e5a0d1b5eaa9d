// vell-samples run as a process.

#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vell::test {
namespace {

TEST(Samples, OptionsAreAnsweredOrRefusedAndNeverTakenForTheFolder)
{
    // Entries is what the working directory must hold afterwards. It is empty for answers and
    // refusals alike, so an option mistaken for a folder name would show as an extra entry. After
    // --, the word --help is an ordinary folder name.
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
        {{"-x"}, 2, "", "vell-samples: unknown option -x\n", {}},
        {{}, 2, "", "usage: vell-samples DIR\n", {}},
        {{"one", "two"}, 2, "", "usage: vell-samples DIR\n", {}},
        {{"--", "--help"}, 0, "", "", {"--help"}},
        {{"pictures"}, 0, "", "", {"pictures"}},
    };
    for (const auto& c : cases) {
        // back() on an empty vector is undefined, and one case has no arguments.
        SCOPED_TRACE(c.Args.empty() ? std::string("(none)") : c.Args.back());
        const TempDir dir;
        const TToolRun run = RunTool(VELL_SAMPLES_EXE, c.Args, {dir.Path()});
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(run.Out.rfind(c.OutStart, 0), 0u) << run.Out;
        EXPECT_EQ(run.Err.rfind(c.ErrStart, 0), 0u) << run.Err;
        // An empty ErrStart matches any text in the check above, so this one makes sure that
        // standard error is silent exactly when no message is expected.
        EXPECT_EQ(c.ErrStart.empty(), run.Err.empty()) << run.Err;
        EXPECT_EQ(DirEntries(dir.Path()), c.Entries);
        // Runs only for cases that make a folder, which must then hold the three pictures and
        // nothing else.
        for (const auto& folder : c.Entries)
            EXPECT_EQ(DirEntries(dir.Path() / folder), (std::vector<std::string>{"landscape.bmp", "leafs.bmp", "lens.bmp"}));
    }
}

TEST(Samples, AFolderThatCannotBeMadeIsNamedWithTheReason)
{
    const TempDir dir;
    // A regular file stands where the parent folder would have to be, so creating file/sub fails
    // for any user, whatever the permissions.
    WriteFile(dir.Path() / "file", std::vector<std::uint8_t>{1});
    const TToolRun run = RunTool(VELL_SAMPLES_EXE, {"file/sub"}, {dir.Path()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-samples: cannot create file/sub: " + reasons::NotAFolder + "\n");
}

} // namespace
} // namespace vell::test
