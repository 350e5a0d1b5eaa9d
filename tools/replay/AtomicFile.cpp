#include "replay/AtomicFile.h"

#include "replay/FileSink.h"
#include "replay/Interrupt.h"
#include "replay/ReplayMessages.h"

#include "platform/graphics/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell::replay {

namespace {

// Where pathconf has no answer: the limit of every common Linux file system.
constexpr std::size_t UsualNameMax = 255;
constexpr std::string_view RandomPart = "XXXXXX";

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

    // Returns 0 or the errno of a failed close.
    int Close() noexcept
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }
    void Keep() noexcept { FKept = true; }

private:
    int FFd;
    std::string FPath;
    bool FKept = false;
};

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

std::size_t NameMaxOf(const std::filesystem::path& dir)
{
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : UsualNameMax;
}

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

std::string TemporaryPattern(std::string_view FileName, std::size_t NameMax)
{
    const std::size_t added = 1 + TemporaryMark.size() + RandomPart.size();
    std::size_t keep = NameMax > added ? std::min(FileName.size(), NameMax - added) : 0;
    // Back off to the start of a character: a byte 10xxxxxx continues one.
    if (keep < FileName.size())
        while (keep > 0 && (static_cast<unsigned char>(FileName[keep]) & 0xC0) == 0x80)
            --keep;
    std::string pattern = ".";
    pattern.append(FileName.substr(0, keep));
    pattern.append(TemporaryMark);
    pattern.append(RandomPart);
    return pattern;
}

void WriteFileAtomically(const std::string& Target, const std::string& Shown, const TEncoder& Encode)
{
    const std::filesystem::path target(Target);
    if (target.filename().empty())
        throw FileError(vell::messages::FCreateError, Shown, EISDIR, TFault::FileCreate);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    std::string pattern = (dir / TemporaryPattern(target.filename().string(), NameMaxOf(dir))).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw FileError(vell::messages::FCreateError, Shown, errno, TFault::FileCreate);
    TTemporaryFile temporary(fd, pattern);

    GiveUsualMode(temporary.Fd(), Target);
    TFileSink sink(temporary.Fd(), Shown, TFileSink::TFlush::AsItGoes);
    Encode(sink);
    if (::fsync(temporary.Fd()) != 0)
        throw FileError(messages::CannotWrite, Shown, errno, TFault::Write);
    if (const int error = temporary.Close())
        throw FileError(messages::CannotWrite, Shown, error, TFault::Write);
    // The last moment at which an interrupt leaves the old file in place.
    StopIfInterrupted();
    if (std::rename(temporary.Path().c_str(), Target.c_str()) != 0)
        throw FileError(vell::messages::FCreateError, Shown, errno, TFault::FileCreate);
    temporary.Keep();
    SyncDirectory(dir);
}

} // namespace vell::replay
