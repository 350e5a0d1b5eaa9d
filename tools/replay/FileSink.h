#pragma once

#include "platform/files/OutputSystem.h"
#include "platform/graphics/Exceptions.h"
#include "replay/ByteSink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace vell::replay {

// Writes to an open file in chunks, looking for an interrupt between them,
// so that even a picture of gigabytes stops within moments. Does not own
// the file.
class TFileSink final : public TByteSink {
public:
    // For a file about to be flushed to the disk: each chunk is sent there
    // as soon as it is written, so that the final flush, which no interrupt
    // can cut short, has only the last one left to wait for.
    enum class TFlush { AtTheEnd, AsItGoes };

    TFileSink(os::TFile file, std::string fileName, TFlush flush = TFlush::AtTheEnd)
        : FFile(file), FFileName(std::move(fileName)), FFlush(flush) {}
    void Write(std::span<const std::uint8_t> Bytes) override;

private:
    os::TFile FFile;
    std::string FFileName;
    TFlush FFlush;
    std::uint64_t FWritten = 0;
    std::uint64_t FOnDisk = 0; // bytes before this are on the disk
    std::uint64_t FSent = 0;   // bytes before this are on their way
};

} // namespace vell::replay
