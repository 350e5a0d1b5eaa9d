/*
 * Runs each parsed event as often as its Count says, reporting a total that carries on from one
 * entry to the next.
 */
#include "replay/RunEvents.h"

#include "effects/Event.h"

namespace vell::replay {

void RunEvents(TPictureSet& Pictures, std::span<const TReplayEvent> Events, const TEventDone& OnEventDone)
{
    std::int64_t done = 0;
    for (const TReplayEvent& event : Events)
        for (std::int32_t i = 0; i < event.Count; ++i) {
            RunEvent(Pictures, event.Event);
            if (OnEventDone)
                OnEventDone(++done);
        }
}

} // namespace vell::replay
