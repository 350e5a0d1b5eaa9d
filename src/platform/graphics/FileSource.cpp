/*
 * Owns one open file handle from constructor to destructor and checks each read against the size
 * taken at opening.
 */
#include "FileSource.h"

#include "Exceptions.h"

namespace vell {

TFileSource::TFileSource(const std::string& fileName)
{
    os::TDiskFile file{};
    // Throwing here skips the destructor, so no handle is closed that never opened.
    if (!os::OpenDiskFile(fileName, file))
        throw EFOpenError(fileName);
    FHandle = file.Handle;
    FSize = file.Size;
}

TFileSource::~TFileSource()
{
    os::CloseDiskFile(FHandle);
}

void TFileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const
{
    if (offset > FSize || into.size() > FSize - offset)
        throw EReadError();
    if (!os::ReadDiskFile(FHandle, offset, into))
        throw EReadError();
}

} // namespace vell
