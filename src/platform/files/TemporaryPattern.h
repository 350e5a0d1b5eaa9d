#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vell::os {

// What the temporary file is marked with, so that one left by a killed run
// can be told from the user's own files.
inline constexpr std::string_view TemporaryMark = ".vell-replay.";

// The temporary file's name for `FileName` (a name without a folder) in a
// folder whose names hold at most `NameMax` bytes: hidden, the name, the
// mark and XXXXXX for six random characters, the name cut short (never
// inside a UTF-8 character) when all of it would not fit.
std::string TemporaryPattern(std::string_view FileName, std::size_t NameMax);

} // namespace vell::os
