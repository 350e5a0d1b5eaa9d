#pragma once

#include "platform/graphics/Exceptions.h"
#include "replay/ByteSink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vell::replay {

// `Pattern` filled with the file's name as the user gave it, then the
// system's reason for `Error` (an errno value).
Exception FileError(std::string_view Pattern, std::string_view FileName, int Error, TFault Fault);

// Writes to an open descriptor in chunks, looking for an interrupt between
// them, so that even a picture of gigabytes stops within moments. Does not
// own the descriptor.
class TFileSink final : public TByteSink {
public:
    // For a file about to be flushed with fsync: each chunk is sent to the
    // disk as soon as it is written, so that the final fsync, which no
    // interrupt can cut short, has only the last one left to wait for.
    enum class TFlush { AtTheEnd, AsItGoes };

    TFileSink(int fd, std::string fileName, TFlush flush = TFlush::AtTheEnd)
        : FFd(fd), FFileName(std::move(fileName)), FFlush(flush) {}
    void Write(std::span<const std::uint8_t> Bytes) override;

private:
    void SendToDisk(std::uint64_t end) noexcept;

    int FFd;
    std::string FFileName;
    TFlush FFlush;
    std::uint64_t FWritten = 0;
    std::uint64_t FOnDisk = 0; // bytes before this are on the disk
    std::uint64_t FSent = 0;   // bytes before this are on their way
};

} // namespace vell::replay
