#include "replay/FileSink.h"

#include "platform/files/FileError.h"
#include "platform/graphics/Messages.h"
#include "platform/system/Interrupt.h"

#include <algorithm>

namespace vell::replay {

namespace {

// Some milliseconds of writing on any disk: short enough for an interrupt
// to be seen at once, long enough that the checks cost nothing.
constexpr std::size_t ChunkBytes = std::size_t{8} << 20;

} // namespace

void TFileSink::Write(std::span<const std::uint8_t> Bytes)
{
    while (!Bytes.empty()) {
        os::StopIfInterrupted();
        std::error_code error;
        const std::size_t written = os::WriteSome(FFile, Bytes.first(std::min(Bytes.size(), ChunkBytes)), error);
        if (error)
            throw FileError(messages::CannotWrite, FFileName, error, TFault::Write);
        Bytes = Bytes.subspan(written);
        FWritten += written;
        // At most two chunks are ever waiting for the disk.
        if (FFlush == TFlush::AsItGoes && FWritten - FSent >= ChunkBytes) {
            os::SendToDisk(FFile, FOnDisk, FSent, FWritten);
            FOnDisk = FSent;
            FSent = FWritten;
        }
    }
    os::StopIfInterrupted();
}

} // namespace vell::replay
