#pragma once

#include <cstdint>
#include <span>
#include <string>

// A disk file opened for reading by position, through the operating system
// (one form per system: posix/, win32/).
namespace vell::os {

// The system's handle of an open file: a descriptor or a HANDLE.
using TFileHandle = std::intptr_t;

struct TDiskFile {
    TFileHandle Handle;
    std::uint64_t Size;
};

// Opens the file named by UTF-8 `Name` if it is a regular disk file, at
// once: a pipe, a device, a console or a directory is refused without
// waiting for anything. False when it cannot be opened or is no such file;
// throws std::bad_alloc when memory runs out on the way (the name in the
// system's form is made on Windows).
bool OpenDiskFile(const std::string& Name, TDiskFile& File);

// Fills Into from Offset; false on a read error or an early end of file.
bool ReadDiskFile(TFileHandle Handle, std::uint64_t Offset, std::span<std::uint8_t> Into) noexcept;

void CloseDiskFile(TFileHandle Handle) noexcept;

} // namespace vell::os
