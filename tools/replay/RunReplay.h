#pragma once

#include "replay/Progress.h"
#include "replay/ReplayOptions.h"

namespace vell::replay {

// The whole run: loads the pictures as the window's creation does, applies
// the events, writes Work. Throws the picture layer's exceptions with the
// window's messages; on any failure the output file is left as it was.
// With a sink, a run longer than a second reports its progress there.
void RunReplay(const TReplayOptions& Options, const TProgress::TSink& ProgressSink = {});

} // namespace vell::replay
