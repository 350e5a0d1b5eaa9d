#pragma once

#include "picture/PictureSet.h"
#include "replay/ReplayEvent.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vell::replay {

// Called after each occurrence with the number done so far.
using TEventDone = std::function<void(std::int64_t Done)>;

// Runs every event in order, each Count times, as RunEvent says. Unlike the
// window it runs a slider pass asked for again on unchanged pictures, which
// writes the bytes Work already holds.
void RunEvents(TPictureSet& Pictures, std::span<const TReplayEvent> Events, const TEventDone& OnEventDone = {});

} // namespace vell::replay
