#pragma once

#include "picture/PictureSet.h"
#include "replay/ReplayEvent.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vell::replay {

// Runs one occurrence of `Event` on the pictures as the window's handler
// does, Count aside.
void RunEvent(TPictureSet& Pictures, const TReplayEvent& Event);

// Called after each occurrence with the number done so far.
using TEventDone = std::function<void(std::int64_t Done)>;

// Runs every event in order, each Count times.
void RunEvents(TPictureSet& Pictures, std::span<const TReplayEvent> Events, const TEventDone& OnEventDone = {});

} // namespace vell::replay
