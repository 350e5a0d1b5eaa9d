// Where vell-replay's result goes on Windows: reserved device names, a
// target another program holds open, names beyond ASCII and beyond
// MAX_PATH, and console events. Each output is compared with the same run
// written to a plain new file.

#include "tools/ReplayOutput.h"

#include "support/Repeat.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/system/win32/WideText.h"
#include "platform/system/win32/WindowsApi.h"

namespace vell::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

// A path for the W calls, past MAX_PATH too.
std::wstring LongForm(const fs::path& path)
{
    return L"\\\\?\\" + fs::absolute(path).wstring();
}

// The names in a folder, sorted, past MAX_PATH too.
std::vector<std::string> LongDirEntries(const fs::path& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((LongForm(dir) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(os::Utf8FromPath(fs::path(name)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string SystemText(DWORD error)
{
    return std::system_category().message(static_cast<int>(error));
}

// --- help -------------------------------------------------------------------------

TEST(ReplayOutput, HelpSpeaksOfTheNamesWindowsHas)
{
    const TToolRun run = RunTool(VELL_REPLAY_EXE, {"--help"}, {});
    EXPECT_EQ(run.Status, 0);
    for (const char* word : {"read-only", "mklink", "NUL or CON", "named pipe"})
        EXPECT_NE(run.Out.find(word), std::string::npos) << word;
    EXPECT_EQ(run.Out.find("FIFO"), std::string::npos);
}

// --- reserved names -----------------------------------------------------------

TEST(ReplayOutput, ReservedDeviceNamesAreWrittenStraightThrough)
{
    struct {
        const char* Out;
        bool NeedsScreen;
    } const cases[] = {
        {"NUL", false},
        {"nul", false},
        {"sub/NUL", false}, // reserved in every folder
        {"CON", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Out);
        if (c.NeedsScreen && !TerminalAvailable())
            continue;
        const TPictureDir dir;
        fs::create_directory(dir.Path() / "sub");
        const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", c.Out}));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"sub"}));
        EXPECT_TRUE(DirEntries(dir.Path() / "sub").empty());
    }
}

// --- a target held open ---------------------------------------------------------

TEST(ReplayOutput, ATargetHeldOpenWithoutSharingIsNamedAndKeptWhole)
{
    const TPictureDir dir;
    const TBytes previous(3000, 0x5A);
    WriteFile(dir.Path() / "out.bmp", previous);
    const HANDLE held = CreateFileW((dir.Path() / "out.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", "out.bmp"}));
    CloseHandle(held);

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-replay: Cannot create file out.bmp: " + SystemText(ERROR_SHARING_VIOLATION) + "\n");
    EXPECT_EQ(ReadFile(dir.Path() / "out.bmp"), previous);
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
}

// Windows refuses to replace a read-only file; Wine would replace it, and
// the tool refuses it on both before it writes anything.
TEST(ReplayOutput, AReadOnlyTargetIsRefusedAndKept)
{
    const TPictureDir dir;
    const TBytes previous(3000, 0x5A);
    const fs::path target = dir.Path() / "out.bmp";
    WriteFile(target, previous);
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));

    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", "out.bmp"}));
    const DWORD attributes = GetFileAttributesW(target.c_str());
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-replay: Cannot create file out.bmp: " + SystemText(ERROR_ACCESS_DENIED) + "\n");
    EXPECT_EQ(ReadFile(target), previous);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
}

// --- names ------------------------------------------------------------------------

TEST(ReplayOutput, FoldersAndFilesNamedBeyondAsciiAreReadWrittenAndShownInUtf8)
{
    const TPictureDir dir;
    const std::string folder = "Bilder \xC3\x84\xC3\x96 \xE6\x97\xA5\xE6\x9C\xAC";  // "Bilder ÄÖ 日本"
    const std::string result = "r\xC3\xA9sultat \xF0\x9F\x8C\xB2.bmp";             // "résultat 🌲.bmp"
    fs::create_directory(dir.Path() / os::PathFromUtf8(folder));
    for (const char* picture : {"landscape.bmp", "leafs.bmp", "lens.bmp"})
        fs::rename(dir.Path() / picture, dir.Path() / os::PathFromUtf8(folder) / picture);

    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"--dir", folder, "-o", Joined(folder, result)}));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(dir.Path() / os::PathFromUtf8(folder) / os::PathFromUtf8(result)), Reference());
    EXPECT_EQ(DirEntries(dir.Path()), std::vector<std::string>{folder});
    EXPECT_EQ(DirEntries(dir.Path() / os::PathFromUtf8(folder)), PicturesAnd({result}));

    const std::string missing = Joined(folder, "\xE7\xA9\xBA");  // "空"
    const TToolRun refused = ReplayIn(dir.Path(), WithEvents({"--dir", missing}));
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err, "vell-replay: Cannot open file " + Joined(missing, "landscape.bmp") + "\n");
}

// Written to a console through its UTF-16 calls, the names show as they
// are whatever the console's code page; UTF-8 bytes would show as one
// character of that code page each.
TEST(ReplayOutput, NamesBeyondAsciiShowOnAConsoleAsTheyAre)
{
    if (!TerminalAvailable())
        GTEST_SKIP() << "no console with a screen to show the tool's standard error (Wine needs a display for one)";
    const TPictureDir dir;
    const std::string missing = "r\xC3\xA9sultat \xCE\xB1\xCE\xB2\xCE\xB3 \xE6\x97\xA5\xE6\x9C\xAC";  // "résultat αβγ 日本"
    TToolLaunch onConsole;
    onConsole.StderrTerminal = true;
    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"--dir", missing}), onConsole);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell-replay: Cannot open file " + Joined(missing, "landscape.bmp") + "\n");
}

TEST(ReplayOutput, PathsLongerThanMaxPathAreReadAndWritten)
{
    const TPictureDir dir;
    // Three folders of 90 characters: the result's full path passes
    // MAX_PATH (260) whatever the temporary folder's own length.
    const std::string deep = Joined(Joined(Repeat("d", 90), Repeat("e", 90)), Repeat("f", 90));
    ASSERT_GT(fs::absolute(dir.Path() / deep).wstring().size(), std::size_t{MAX_PATH});
    fs::create_directories(LongForm(dir.Path() / deep));
    for (const char* picture : {"landscape.bmp", "leafs.bmp", "lens.bmp"})
        ASSERT_TRUE(CopyFileW(LongForm(dir.Path() / picture).c_str(), LongForm(dir.Path() / deep / picture).c_str(),
                              TRUE));

    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"--dir", deep, "-o", Joined(deep, "out.bmp")}));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(LongForm(dir.Path() / deep / "out.bmp")), Reference());
    EXPECT_EQ(LongDirEntries(dir.Path() / deep), PicturesAnd({"out.bmp"}));
}

// The name is short, the folder it is in is not: the full path of the
// temporary file passes MAX_PATH while the current folder stays under it,
// as Windows keeps it.
TEST(ReplayOutput, AShortNameInADeepCurrentFolderIsReadAndWritten)
{
    const TPictureDir dir;
    const std::size_t base = fs::absolute(dir.Path()).wstring().size();
    constexpr std::size_t FolderLength = 240;
    ASSERT_LT(base + 3 * 2, FolderLength);
    const std::size_t left = FolderLength - base - 2;
    const std::string deep = Joined(Repeat("g", left / 2), Repeat("h", left - left / 2));
    fs::create_directories(LongForm(dir.Path() / deep));
    ASSERT_EQ(fs::absolute(dir.Path() / deep).wstring().size(), FolderLength);
    for (const char* picture : {"landscape.bmp", "leafs.bmp", "lens.bmp"})
        ASSERT_TRUE(CopyFileW(LongForm(dir.Path() / picture).c_str(), LongForm(dir.Path() / deep / picture).c_str(),
                              TRUE));

    const TToolRun run = ReplayIn(dir.Path() / deep, WithEvents({"-o", "out.bmp"}));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadFile(LongForm(dir.Path() / deep / "out.bmp")), Reference());
    EXPECT_EQ(LongDirEntries(dir.Path() / deep), PicturesAnd({"out.bmp"}));

    // Wine has no such limit to show it; the form the tool hands the system
    // does.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path() / deep);
    const std::wstring temporaryForm = os::WidePath(".out.bmp.vell-replay.ABCDEF");
    fs::current_path(before);
    EXPECT_EQ(temporaryForm, LongForm(dir.Path() / deep / ".out.bmp.vell-replay.ABCDEF"));
}

// --- console events ---------------------------------------------------------------

// What a console program's run ends with when a console event ends it.
constexpr int ConsoleEventExit = static_cast<int>(0xC000013A); // STATUS_CONTROL_C_EXIT

struct TEventCase {
    const char* Name;
    DWORD Event;
    bool OwnProcessGroup; // sent to the tool's own group, or to the whole console
    bool Ends;            // the run ends, or goes on to its end
};

void PrintTo(const TEventCase& c, std::ostream* os) { *os << c.Name; }

class ReplayConsoleEvent : public testing::TestWithParam<TEventCase> {};

// The temporary file is hidden while it exists; an event during the write
// removes it and keeps the old output, and a run it does not end puts a
// file in place that is not hidden.
TEST_P(ReplayConsoleEvent, DuringALargeWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const TEventCase& c = GetParam();
    if (c.Event == CTRL_BREAK_EVENT && UnderWine())
        GTEST_SKIP() << "Wine 8 sends no Ctrl+Break: GenerateConsoleCtrlEvent fails with ERROR_INVALID_HANDLE";
    const TPictureDir dir;
    WriteLargeLandscape(dir.Path());
    const TBytes previous(3000, 0x5A);
    WriteFile(dir.Path() / "out.bmp", previous);

    bool sent = false;
    DWORD temporaryAttributes = INVALID_FILE_ATTRIBUTES;
    TToolLaunch launch;
    launch.OwnProcessGroup = c.OwnProcessGroup;
    launch.WhileRunning = [&](TProcessId tool) {
        if (const auto temporary = WaitForTemporaryFile(dir.Path()))
            temporaryAttributes = GetFileAttributesW(temporary->c_str());
        // Sent to the whole console, the event reaches this process too.
        if (!c.OwnProcessGroup)
            SetConsoleCtrlHandler(nullptr, TRUE);
        sent = GenerateConsoleCtrlEvent(c.Event, c.OwnProcessGroup ? static_cast<DWORD>(tool) : 0) != 0;
    };
    const TToolRun run = ReplayIn(dir.Path(), {"-o", "out.bmp", "tint=50"}, launch);
    if (!c.OwnProcessGroup)
        SetConsoleCtrlHandler(nullptr, FALSE);

    ASSERT_TRUE(sent) << SystemText(GetLastError());
    ASSERT_NE(temporaryAttributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(temporaryAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
    if (c.Ends) {
        EXPECT_EQ(run.Status, ConsoleEventExit);
        EXPECT_EQ(ReadFile(dir.Path() / "out.bmp"), previous);
    } else {
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(ReadFile(dir.Path() / "out.bmp").size(), std::size_t{54 + 6000 * 3 * 4000});
        EXPECT_FALSE(GetFileAttributesW((dir.Path() / "out.bmp").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    }
}

const TEventCase EventCases[] = {
    {"CtrlCToTheConsole", CTRL_C_EVENT, false, true},
    {"CtrlBreakToItsProcessGroup", CTRL_BREAK_EVENT, true, true},
    // A process group of its own starts with Ctrl+C ignored, and the tool
    // keeps it so, as it keeps an ignored SIGINT on POSIX.
    {"CtrlCToAGroupStartedIgnoringIt", CTRL_C_EVENT, true, false},
};

INSTANTIATE_TEST_SUITE_P(Replay, ReplayConsoleEvent, testing::ValuesIn(EventCases),
                         [](const testing::TestParamInfo<TEventCase>& row) { return row.param.Name; });

// --- what only POSIX has ------------------------------------------------------------

struct TPosixOnly {
    const char* Name; // the POSIX form's test
    const char* Reason;
};

void PrintTo(const TPosixOnly& c, std::ostream* os) { *os << c.Name; }

class ReplayPosixOnly : public testing::TestWithParam<TPosixOnly> {};

TEST_P(ReplayPosixOnly, HasNoWindowsForm)
{
    GTEST_SKIP() << GetParam().Reason;
}

const TPosixOnly PosixOnlyCases[] = {
    {"WritesIntoAFifoAsItIsRead", "Windows has no FIFOs in its file systems"},
    {"WritesDevicesAndDescriptorsStraightThroughAsAnUnprivilegedUser",
     "no user nobody to switch to, and no /dev: NUL and CON are tested by name"},
    {"NamesTheFileAndTheReasonWhenItsFileSystemIsFullOrReadOnly",
     "no small file system to mount for this process alone"},
    {"AnInterruptDuringTheWriteLeavesTheOldFileAndNoTemporaryFile",
     "signals: the console events are tested instead"},
};

INSTANTIATE_TEST_SUITE_P(Replay, ReplayPosixOnly, testing::ValuesIn(PosixOnlyCases),
                         [](const testing::TestParamInfo<TPosixOnly>& row) { return row.param.Name; });

} // namespace
} // namespace vell::test
