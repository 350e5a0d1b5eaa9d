#include "replay/RunEvents.h"

#include "effects/Event.h"
#include "platform/threads/WorkerPool.h"

namespace vell::replay {

void RunEvents(TPictureSet& Pictures, std::span<const TReplayEvent> Events, const TEventDone& OnEventDone)
{
    std::int64_t done = 0;
    for (const TReplayEvent& event : Events)
        for (std::int32_t i = 0; i < event.Count; ++i) {
            // An event that runs out of memory leaves the pictures as they
            // were, so it may run again on fewer threads.
            threads::RunOnFewerWhenShort([&] { RunEvent(Pictures, event.Event); });
            if (OnEventDone)
                OnEventDone(++done);
        }
}

} // namespace vell::replay
