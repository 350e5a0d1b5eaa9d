#include "replay/FileSink.h"

#include "replay/Interrupt.h"
#include "replay/ReplayMessages.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vell::replay {

namespace {

// Some milliseconds of writing on any disk: short enough for an interrupt
// to be seen at once, long enough that the checks cost nothing.
constexpr std::size_t ChunkBytes = std::size_t{8} << 20;

} // namespace

Exception FileError(std::string_view Pattern, std::string_view FileName, int Error, TFault Fault)
{
    return Exception(FormatMessage(Pattern, FileName) + ": " + std::generic_category().message(Error), Fault);
}

void TFileSink::Write(std::span<const std::uint8_t> Bytes)
{
    while (!Bytes.empty()) {
        StopIfInterrupted();
        const ssize_t written = ::write(FFd, Bytes.data(), std::min(Bytes.size(), ChunkBytes));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw FileError(messages::CannotWrite, FFileName, errno, TFault::Write);
        // Only a file system that is full returns 0 for a non-empty write.
        if (written == 0)
            throw FileError(messages::CannotWrite, FFileName, ENOSPC, TFault::Write);
        Bytes = Bytes.subspan(static_cast<std::size_t>(written));
        FWritten += static_cast<std::uint64_t>(written);
        if (FFlush == TFlush::AsItGoes && FWritten - FSent >= ChunkBytes)
            SendToDisk(FWritten);
    }
    StopIfInterrupted();
}

// Starts the writeback of what was just written and waits for the chunk
// before it, so that at most two chunks are ever waiting for the disk.
// Best effort: fsync still decides whether the file is safe.
void TFileSink::SendToDisk(std::uint64_t end) noexcept
{
    (void)::sync_file_range(FFd, static_cast<off64_t>(FSent), static_cast<off64_t>(end - FSent), SYNC_FILE_RANGE_WRITE);
    if (FSent > FOnDisk)
        (void)::sync_file_range(FFd, static_cast<off64_t>(FOnDisk), static_cast<off64_t>(FSent - FOnDisk),
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    FOnDisk = FSent;
    FSent = end;
}

} // namespace vell::replay
