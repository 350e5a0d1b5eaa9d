#include "platform/files/OutputSystem.h"

#include "platform/files/FileError.h"
#include "platform/files/posix/DescriptorLinks.h"
#include "platform/files/TemporaryPattern.h"
#include "platform/system/Interrupt.h"

#include "platform/graphics/Messages.h"
#include "platform/system/Utf8Path.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell::os {

namespace {

// As many links as the kernel follows in one path before ELOOP.
constexpr int MaxLinks = 40;
// Where pathconf has no answer: the limit of every common file system.
constexpr std::size_t UsualNameMax = 255;

std::error_code Reason(int error) noexcept
{
    return {error, std::generic_category()};
}

[[noreturn]] void CannotCreate(const std::string& shown, int error)
{
    throw FileError(messages::FCreateError, shown, Reason(error), TFault::FileCreate);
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

std::size_t NameMaxOf(const std::filesystem::path& dir)
{
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : UsualNameMax;
}

} // namespace

TFile StandardOutput() noexcept
{
    return STDOUT_FILENO;
}

TFile StandardError() noexcept
{
    return STDERR_FILENO;
}

bool IsTerminal(TFile file) noexcept
{
    return ::isatty(static_cast<int>(file)) != 0;
}

std::size_t WriteSome(TFile file, std::span<const std::uint8_t> bytes, std::error_code& error) noexcept
{
    const ssize_t written = ::write(static_cast<int>(file), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
        return 0;
    if (written < 0)
        error = Reason(errno);
    // Only a file system that is full returns 0 for a non-empty write.
    else if (written == 0 && !bytes.empty())
        error = Reason(ENOSPC);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::error_code FlushToDisk(TFile file) noexcept
{
    return ::fsync(static_cast<int>(file)) == 0 ? std::error_code() : Reason(errno);
}

std::error_code Close(TFile file) noexcept
{
    return ::close(static_cast<int>(file)) == 0 ? std::error_code() : Reason(errno);
}

TOutputPlace PlaceOf(const std::string& name)
{
    using TKind = TOutputPlace::TKind;
    std::filesystem::path path(name);
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return {path.string(), TKind::Replaced};
            CannotCreate(name, errno);
        }
        if (!S_ISLNK(status.st_mode))
            return {path.string(), S_ISREG(status.st_mode) ? TKind::Replaced : TKind::Straight};
        if (InDescriptorFolder(path)) {
            const int own = OwnDescriptor(path);
            return {name, own >= 0 ? TKind::Open : TKind::Straight, own};
        }
        if (links == MaxLinks)
            CannotCreate(name, ELOOP);
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(path, error);
        if (error)
            CannotCreate(name, error.value());
        path = text.is_absolute() ? text : FolderOf(path) / text;
    }
}

TFile OpenStraight(const std::string& path, const std::string& shown)
{
    struct stat status {};
    const bool regular = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    int fd = -1;
    // Opening a FIFO waits for its reader; an interrupt ends the wait.
    while ((fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? O_TRUNC : 0))) < 0) {
        if (errno != EINTR)
            CannotCreate(shown, errno);
        StopIfInterrupted();
    }
    return fd;
}

TTemporary CreateTemporaryBeside(const std::string& target, const std::string& shown)
{
    const std::filesystem::path file(target);
    if (file.filename().empty())
        CannotCreate(shown, EISDIR);
    const std::filesystem::path dir = FolderOf(file);
    std::string pattern = (dir / TemporaryPattern(file.filename().string(), NameMaxOf(dir))).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        CannotCreate(shown, errno);
    GiveUsualMode(fd, target);
    // Moved, not copied: a copy that ran out of memory would leave the
    // file behind with no one to remove it.
    return {fd, std::move(pattern)};
}

void Remove(const std::string& path) noexcept
{
    ::unlink(path.c_str());
}

std::error_code PutInPlace(const std::string& temporary, const std::string& target)
{
    return std::rename(temporary.c_str(), target.c_str()) == 0 ? std::error_code() : Reason(errno);
}

void SyncFolderOf(const std::string& target)
{
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

std::error_code MakeFolders(const std::string& name)
{
    std::error_code error;
    std::filesystem::create_directories(vell::os::PathFromUtf8(name), error);
    return error;
}

const std::string_view OutputHelp =
    R"(an existing
                    FILE is replaced only once the new one is complete (a
                    symbolic link is followed; a hard link is replaced, the
                    other names keep the old file); a FIFO or a device is
                    written straight through; "-" is standard output
)";

} // namespace vell::os
