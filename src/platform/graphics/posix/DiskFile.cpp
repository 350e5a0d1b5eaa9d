#include "platform/graphics/DiskFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell::os {

bool OpenDiskFile(const std::string& name, TDiskFile& file)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, and some
    // devices wait for a carrier, before the check below can refuse them.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    // A directory opens on POSIX but is no file to read; a pipe, a socket or
    // a device has no size to check a header against.
    const int flags = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    file = {fd, static_cast<std::uint64_t>(status.st_size)};
    return true;
}

bool ReadDiskFile(TFileHandle handle, std::uint64_t offset, std::span<std::uint8_t> into) noexcept
{
    const auto fd = static_cast<int>(handle);
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An error, or a file that shrank since it was opened.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

void CloseDiskFile(TFileHandle handle) noexcept
{
    ::close(static_cast<int>(handle));
}

} // namespace vell::os
