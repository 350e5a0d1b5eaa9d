#pragma once

#include "replay/ByteSink.h"

#include <string>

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

} // namespace vell::replay
