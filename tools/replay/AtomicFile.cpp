#include "replay/AtomicFile.h"

#include "platform/graphics/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell::replay {

namespace {

// One write() moves at most this much; Linux stops short of 2 GiB anyway.
constexpr std::size_t MaxWriteBytes = std::size_t{1} << 30;

// The temporary file: closed, and removed unless it was renamed into place.
class TTemporaryFile {
public:
    TTemporaryFile(int fd, std::string path) : FFd(fd), FPath(std::move(path)) {}
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (!FKept)
            ::unlink(FPath.c_str());
    }

    int Fd() const noexcept { return FFd; }
    const std::string& Path() const noexcept { return FPath; }

    bool Close() noexcept
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }
    void Keep() noexcept { FKept = true; }

private:
    int FFd;
    std::string FPath;
    bool FKept = false;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), MaxWriteBytes));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// mkstemp makes the file readable by its owner alone. A file that replaces
// another keeps that one's mode; a new one gets the mode any new file of the
// user gets.
void GiveUsualMode(int fd, const std::string& target)
{
    mode_t mode = 0;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // A file system without modes keeps its own; that is no failure.
    (void)::fchmod(fd, mode);
}

// Holds back the signals that end a process from the terminal or a service
// manager while the temporary file exists, so that an interrupt cannot leave
// it behind; they are delivered once it is renamed or removed.
class TSignalBlock {
public:
    TSignalBlock()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&ending, signal);
        FBlocked = ::sigprocmask(SIG_BLOCK, &ending, &FPrevious) == 0;
    }
    TSignalBlock(const TSignalBlock&) = delete;
    TSignalBlock& operator=(const TSignalBlock&) = delete;
    ~TSignalBlock()
    {
        if (FBlocked)
            ::sigprocmask(SIG_SETMASK, &FPrevious, nullptr);
    }

private:
    sigset_t FPrevious{};
    bool FBlocked = false;
};

// Makes the rename itself survive a crash. Best effort: the file is already
// complete and in place.
void SyncDirectory(const std::filesystem::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

void WriteFileAtomically(const std::string& FileName, std::span<const std::uint8_t> Bytes)
{
    const std::filesystem::path target(FileName);
    if (target.filename().empty())
        throw EFCreateError(FileName);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    // Hidden, and named after the target, so a leftover from a killed run
    // says where it came from.
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // Declared first, so that the block outlives the temporary file.
    const TSignalBlock signalBlock;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EFCreateError(FileName);
    TTemporaryFile temporary(fd, pattern);

    GiveUsualMode(temporary.Fd(), FileName);
    if (!WriteAll(temporary.Fd(), Bytes) || ::fsync(temporary.Fd()) != 0 || !temporary.Close())
        throw EWriteError();
    if (std::rename(temporary.Path().c_str(), FileName.c_str()) != 0)
        throw EFCreateError(FileName);
    temporary.Keep();
    SyncDirectory(dir);
}

} // namespace vell::replay
