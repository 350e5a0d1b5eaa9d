#include "replay/OutputFile.h"

#include "replay/AtomicFile.h"
#include "replay/FileSink.h"
#include "replay/Interrupt.h"
#include "replay/ReplayMessages.h"
#include "replay/UsageError.h"

#include "platform/graphics/Messages.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vell::replay {

namespace {

// As many links as the kernel follows in one path before ELOOP.
constexpr int MaxLinks = 40;

struct TOutputPlace {
    std::string Path;      // where the file goes once the links are followed
    bool Straight = false; // written in place, without a temporary file
    int Descriptor = -1;   // or into this descriptor of the process
};

[[noreturn]] void CannotCreate(const std::string& shown, int error)
{
    throw FileError(vell::messages::FCreateError, shown, error, TFault::FileCreate);
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name an open file rather than
// a place in a folder: their link text cannot be followed by name.
bool InDescriptorFolder(const std::filesystem::path& link)
{
    struct statfs fs {};
    return ::statfs(FolderOf(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The descriptor such a link stands for, when it is one of this process's:
// written as it is, it keeps the offset and the append mode the caller gave
// it, and needs no permission to open the file again.
int OwnDescriptor(const std::filesystem::path& link)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(FolderOf(link), error);
    const std::string number = link.filename().string();
    if (error || folder != std::filesystem::path("/proc") / std::to_string(::getpid()) / "fd" || number.empty() ||
        number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(number);
}

TOutputPlace PlaceOf(const std::string& name)
{
    std::filesystem::path path(name);
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return {path.string(), false};
            CannotCreate(name, errno);
        }
        if (!S_ISLNK(status.st_mode))
            return {path.string(), !S_ISREG(status.st_mode)};
        if (InDescriptorFolder(path))
            return {name, true, OwnDescriptor(path)};
        if (links == MaxLinks)
            CannotCreate(name, ELOOP);
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(path, error);
        if (error)
            CannotCreate(name, error.value());
        path = text.is_absolute() ? text : FolderOf(path) / text;
    }
}

void WriteInPlace(const std::string& path, const std::string& shown, const TEncoder& encode)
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
    TFileSink sink(fd, shown);
    try {
        encode(sink);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw FileError(messages::CannotWrite, shown, errno, TFault::Write);
}

} // namespace

void CheckOutput(const std::string& Name)
{
    if (Name == StandardOutput && ::isatty(STDOUT_FILENO))
        throw EUsageError(std::string(messages::StdoutIsTerminal));
}

void WriteOutput(const std::string& Name, const TEncoder& Encode)
{
    CatchEndingSignals();
    if (Name == StandardOutput) {
        TFileSink sink(STDOUT_FILENO, "standard output");
        return Encode(sink);
    }
    const TOutputPlace place = PlaceOf(Name);
    if (place.Descriptor >= 0) {
        TFileSink sink(place.Descriptor, Name);
        Encode(sink);
    } else if (place.Straight)
        WriteInPlace(place.Path, Name, Encode);
    else
        WriteFileAtomically(place.Path, Name, Encode);
}

void WriteOutput(const std::string& Name, std::span<const std::uint8_t> Bytes)
{
    WriteOutput(Name, [Bytes](TByteSink& sink) { sink.Write(Bytes); });
}

} // namespace vell::replay
