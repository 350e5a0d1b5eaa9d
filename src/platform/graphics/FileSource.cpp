#include "FileSource.h"

#include "Exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vell {

TFileSource::TFileSource(const std::string& fileName)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, and some
    // devices wait for a carrier, before the check below can refuse them.
    FHandle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (FHandle < 0)
        throw EFOpenError(fileName);
    struct stat status {};
    // A directory opens on POSIX but is no file to read; a pipe, a socket or
    // a device has no size to check a header against.
    const int flags = ::fstat(FHandle, &status) == 0 && S_ISREG(status.st_mode) ? ::fcntl(FHandle, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(FHandle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(FHandle);
        throw EFOpenError(fileName);
    }
    FSize = static_cast<std::uint64_t>(status.st_size);
}

TFileSource::~TFileSource()
{
    ::close(FHandle);
}

void TFileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const
{
    if (offset > FSize || into.size() > FSize - offset)
        throw EReadError();
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(FHandle, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // An error, or a file that shrank since it was opened.
        if (got <= 0)
            throw EReadError();
        done += static_cast<std::size_t>(got);
    }
}

} // namespace vell
