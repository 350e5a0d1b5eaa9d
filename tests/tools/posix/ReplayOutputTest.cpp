// Where vell-replay's result goes on POSIX systems: FIFOs, devices,
// descriptors, file systems that are full or read-only, and signals. Each
// output is compared with the same run written to a plain new file.

#include "tools/ReplayOutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

// --- FIFOs, devices ---------------------------------------------------------------

// Everything written into `fifo` until its writer closes it.
TBytes ReadFifo(const fs::path& fifo)
{
    // Filled as data arrives and returned as it stands: empty if the FIFO cannot be opened, cut
    // short if the deadline passes first.
    TBytes bytes;
    // Opened without waiting, so that a tool that never writes cannot hang
    // the test; until the writer comes, a read finds nothing.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    const auto deadline = std::chrono::steady_clock::now() + ToolTimeLimit;
    // With O_NONBLOCK a read gives 0 both before a writer comes and after the last one has closed.
    // Bytes already received tell the two apart, so a 0 ends the loop only once something was
    // read. Before that, and when a connected writer has nothing ready (-1), the loop sleeps
    // briefly and tries again.
    bool writerSeen = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, 100);
        std::uint8_t buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            writerSeen = true;
            bytes.insert(bytes.end(), buffer, buffer + got);
        } else if (got == 0 && writerSeen) {
            break;
        } else {
            ::usleep(1000);
        }
    }
    ::close(fd);
    return bytes;
}

TEST(ReplayOutput, WritesIntoAFifoAsItIsRead)
{
    const TPictureDir dir;
    ASSERT_EQ(::mkfifo((dir.Path() / "out.bmp").c_str(), 0644), 0);

    TBytes read;
    TToolLaunch launch;
    // RunTool calls this in the test's own process, after the fork and before it waits for the
    // tool to end. The reading has to happen here: a tool that opens the FIFO for writing blocks
    // until there is a reader, and a result larger than the FIFO's buffer blocks until somebody
    // empties it.
    launch.WhileRunning = [&](TProcessId) { read = ReadFifo(dir.Path() / "out.bmp"); };
    const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", "out.bmp"}), launch);

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(read, Reference());
    // A result moved into place by renaming would have left a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(dir.Path() / "out.bmp"));
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
}

// Root may replace a device node; the tool runs as nobody here, so that a
// fault cannot touch the machine's /dev.
TEST(ReplayOutput, WritesDevicesAndDescriptorsStraightThroughAsAnUnprivilegedUser)
{
    TToolLaunch launch;
    if (::getuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "running as root, and there is no user nobody to switch to";
        // The pair is the user id, then the group id. Without root, User stays unset and the tool
        // keeps the test's own identity.
        launch.User = {{nobody->pw_uid, nobody->pw_gid}};
    }
    const TPictureDir dir;
    // A build in a folder only root may enter cannot be started as nobody.
    if (launch.User && ReplayIn(dir.Path(), {"--version"}, launch).Status != 0)
        GTEST_SKIP() << "user nobody cannot run " << VELL_REPLAY_EXE;
    fs::create_directory(dir.Path() / "locked");
    // Nobody may write here, the owner included: without root the tool runs as the folder's owner
    // and has to be refused as well.
    fs::permissions(dir.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string reference(Reference().begin(), Reference().end());

    struct {
        const char* Out;
        int Status;
        std::string StdOut;
        std::string StdErr;
    } const cases[] = {
        {"/dev/null", 0, "", ""},
        {"/dev/stdout", 0, reference, ""},
        {"/dev/fd/1", 0, reference, ""},
        {"locked/out.bmp", 1, "", "vell-replay: Cannot create file locked/out.bmp: Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Out);
        const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", c.Out}), launch);
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        // Compared inside EXPECT_TRUE so that a mismatch prints a size and not a whole bitmap.
        EXPECT_TRUE(run.Out == c.StdOut) << run.Out.size() << " bytes on standard output";
        EXPECT_EQ(run.Err, c.StdErr);
    }
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"locked"}));
    EXPECT_TRUE(DirEntries(dir.Path() / "locked").empty());
}

// --- full and read-only file systems -----------------------------------------

// A small tmpfs in a mount namespace of this test's own, so that nothing
// is left mounted whatever happens.
class TSmallFileSystem {
public:
    explicit TSmallFileSystem(const fs::path& at) : FAt(at)
    {
        fs::create_directory(at);
        // A failed mount is only recorded, for the test to assert on. At 64k there is room for 16
        // blocks of 4096 bytes, so filling it takes a moment.
        FMounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
    ~TSmallFileSystem()
    {
        // MNT_DETACH takes the mount out of the tree even while something in it is still in use.
        if (FMounted)
            ::umount2(FAt.c_str(), MNT_DETACH);
    }
    bool Mounted() const noexcept { return FMounted; }
    bool MakeReadOnly() const { return ::mount(nullptr, FAt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path FAt;
    bool FMounted = false;
};

bool EnterOwnMountNamespace()
{
    // The order matters. Only after unshare does the change to "/" stay in this process's copy of
    // the mount table, and only with "/" private do later mounts stay out of the namespace it came
    // from. The process never goes back, so later tests run in the new namespace too, and the
    // tools it forks inherit it and see the tmpfs.
    return ::getuid() == 0 && ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void Fill(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed assertion returns from Fill alone; the calling test goes on.
    ASSERT_GE(fd, 0);
    const std::vector<std::uint8_t> block(4096, 0);
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // What is left is less than a block.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

TEST(ReplayOutput, NamesTheFileAndTheReasonWhenItsFileSystemIsFullOrReadOnly)
{
    if (!EnterOwnMountNamespace())
        GTEST_SKIP() << "needs root, to mount a small tmpfs in a mount namespace of its own";
    const TPictureDir dir;
    const TBytes previous(3000, 0x5A);

    // The two cases stop the tool at different steps: a full file system still lets a new file be
    // created and fails at the write, a read-only one refuses the creation. Entries are in sorted
    // order and have no place for a leftover temporary file.
    struct {
        const char* Folder;
        bool ReadOnly;
        std::vector<std::string> Entries;
        const char* Message;
    } const cases[] = {
        {"full", false, {"filler", "out.bmp"}, "vell-replay: Cannot write file full/out.bmp: No space left on device\n"},
        {"ro", true, {"out.bmp"}, "vell-replay: Cannot create file ro/out.bmp: Read-only file system\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        const fs::path folder = dir.Path() / c.Folder;
        // Unmounted at the end of each round, and so before `dir`, which holds the mount point,
        // goes away.
        const TSmallFileSystem small(folder);
        ASSERT_TRUE(small.Mounted());
        // The old output has to come first, as neither a read-only nor a full file system would
        // take it. With 4096-byte pages its 3000 bytes use one block of the 16 and leave 15 to the
        // filler.
        WriteFile(folder / "out.bmp", previous);
        if (c.ReadOnly) {
            if (!small.MakeReadOnly())
                GTEST_SKIP() << "the tmpfs could not be made read-only";
        } else {
            Fill(folder / "filler");
        }

        // Run as root: unlike permission bits, a full or read-only file system stops root too.
        const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", std::string(c.Folder) + "/out.bmp"}));
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, c.Message);
        EXPECT_EQ(ReadFile(folder / "out.bmp"), previous);
        EXPECT_EQ(DirEntries(folder), c.Entries);
    }
}

// --- interrupts ---------------------------------------------------------------

TEST(ReplayOutput, AnInterruptDuringTheWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const TPictureDir dir;
    WriteLargeLandscape(dir.Path());
    const TBytes previous(3000, 0x5A);
    WriteFile(dir.Path() / "out.bmp", previous);

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        bool sent = false;
        TToolLaunch launch;
        launch.WhileRunning = [&](TProcessId tool) {
            // The signal must arrive while the result is being written, which the temporary file's
            // presence shows. The large picture makes that stretch long enough to hit.
            WaitForTemporaryFile(dir.Path());
            sent = ::kill(static_cast<pid_t>(tool), signal) == 0;
        };
        const TToolRun run = ReplayIn(dir.Path(), {"-o", "out.bmp", "tint=50"}, launch);
        ASSERT_TRUE(sent);
        // RunTool reports the same number whether the tool exits with 128 + signal or dies of the
        // signal: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
        EXPECT_EQ(run.Status, 128 + signal) << run.Err;
        EXPECT_EQ(run.Err, "");
        // The old file also has to survive for the next signal's round, which starts from it.
        EXPECT_EQ(ReadFile(dir.Path() / "out.bmp"), previous);
        EXPECT_EQ(DirEntries(dir.Path()), PicturesAnd({"out.bmp"}));
    }
}

} // namespace
} // namespace vell::test
