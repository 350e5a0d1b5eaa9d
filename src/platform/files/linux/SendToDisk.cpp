/*
 * Paces write-back with Linux's sync_file_range and ignores its failures.
 */
#include "platform/files/OutputSystem.h"

#include <fcntl.h>

namespace vell::os {

void SendToDisk(TFile file, std::uint64_t waitFrom, std::uint64_t start, std::uint64_t end) noexcept
{
    const auto fd = static_cast<int>(file);
    (void)::sync_file_range(fd, static_cast<off64_t>(start), static_cast<off64_t>(end - start), SYNC_FILE_RANGE_WRITE);
    // With start equal to waitFrom the length would be 0, which sync_file_range takes as
    // everything up to the file's end.
    if (start > waitFrom)
        (void)::sync_file_range(fd, static_cast<off64_t>(waitFrom), static_cast<off64_t>(start - waitFrom),
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

} // namespace vell::os
