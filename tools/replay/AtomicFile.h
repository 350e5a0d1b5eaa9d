#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vell::replay {

// Writes `Bytes` to a temporary file beside `FileName`, flushes it to disk
// and renames it into place, so that FileName is either left as it was or
// holds all of Bytes. The temporary file is removed on every failure.
// Throws EFCreateError when no file can be made there or it cannot be
// renamed into place, EWriteError when writing fails.
void WriteFileAtomically(const std::string& FileName, std::span<const std::uint8_t> Bytes);

} // namespace vell::replay
