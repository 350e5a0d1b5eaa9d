#pragma once

#include "replay/ByteSink.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vell::replay {

// The output name that means standard output.
inline constexpr std::string_view StandardOutput = "-";

// The output's name as messages show it.
std::string ShownName(const std::string& Name);

// Throws EUsageError for an output that is refused before anything is
// computed: standard output when it is a terminal.
void CheckOutput(const std::string& Name);

// Writes the file `Encode` gives to `Name`, as the user means it:
// - "-": standard output;
// - a symbolic link: followed, the link stays and its final target gets
//   the new file;
// - a regular file, or none yet: through a temporary file beside it,
//   put into place once complete (WriteFileAtomically);
// - anything else (a device, a FIFO, /dev/stdout; NUL, CON, a pipe on
//   Windows): written straight through.
// From the start of the write, an ending signal or console event stops it
// (CatchEndingSignals) and throws EInterrupted, leaving any existing file
// as it was.
void WriteOutput(const std::string& Name, const TEncoder& Encode);
void WriteOutput(const std::string& Name, std::span<const std::uint8_t> Bytes);

} // namespace vell::replay
