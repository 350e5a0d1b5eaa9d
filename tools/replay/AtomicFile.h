#pragma once

#include "replay/ByteSink.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vell::replay {

// Writes what `Encode` gives to a temporary file beside `Target`, flushes
// it to disk and puts it in Target's place in one step, so that Target is
// either left as it was or holds the whole new file. Another hard link to
// the old file keeps the old bytes. The temporary file is removed on every
// failure, and on an interrupt once CatchEndingSignals has run. Errors name
// `Shown`, the name the user gave.
// Throws Exception ("Cannot create file", "Cannot write file", each with
// the system's reason) or EInterrupted.
void WriteFileAtomically(const std::string& Target, const std::string& Shown, const TEncoder& Encode);

// What the temporary file is marked with, so that one left by a killed run
// can be told from the user's own files.
inline constexpr std::string_view TemporaryMark = ".vell-replay.";

// The temporary file's name for `FileName` (a name without a folder) in a
// folder whose names hold at most `NameMax` bytes: hidden, the name, the
// mark and XXXXXX for six random characters, the name cut short (never
// inside a UTF-8 character) when all of it would not fit.
std::string TemporaryPattern(std::string_view FileName, std::size_t NameMax);

} // namespace vell::replay
