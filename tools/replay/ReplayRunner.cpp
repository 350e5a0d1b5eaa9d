/*
 * Applies the events to the loaded pictures, one effect call for each occurrence. RunEvents
 * repeats each entry Count times through RunEvent, which picks the effect, and tells the listener
 * how many are done.
 */
#include "replay/ReplayRunner.h"

#include "effects/Blur.h"
#include "effects/LeafBlend.h"
#include "effects/LensLight.h"
#include "effects/Noise.h"
#include "effects/TintFade.h"

namespace vell::replay {

// Each case is the window's handler without its PresentWork: there is no
// window to present on.
void RunEvent(TPictureSet& Pictures, const TReplayEvent& Event)
{
    switch (Event.Kind) {
    case TEventKind::Blend: // Button_blendClick
        // The effects get plain pointers; Pictures keeps ownership and must outlive the call. Work
        // comes last among the pictures in each of these calls.
        LeafBlend(Pictures.Leafs.get(), Pictures.Landscape.get(), Pictures.Work.get(), Event.Position);
        break;
    case TEventKind::Tint: // TrackBar2Change
        TintFade(Pictures.Landscape.get(), Pictures.Work.get(), Event.Position);
        break;
    case TEventKind::Blur: // button_blurClick
        Blur(Pictures.Landscape.get(), Pictures.Work.get());
        break;
    case TEventKind::Light: // Button2Click
        LensLight(Pictures.Landscape.get(), Pictures.Lens.get(), Pictures.Work.get());
        break;
    case TEventKind::Tick: // Button1Click
        Noise(Pictures.Landscape.get(), Pictures.Work.get());
        break;
    }
}

void RunEvents(TPictureSet& Pictures, std::span<const TReplayEvent> Events, const TEventDone& OnEventDone)
{
    // The number runs on across entries: "2*blur" and then "tick" report 1, 2 and 3.
    std::int64_t done = 0;
    for (const TReplayEvent& event : Events)
        for (std::int32_t i = 0; i < event.Count; ++i) {
            RunEvent(Pictures, event);
            // The listener is empty by default, and calling an empty std::function throws.
            if (OnEventDone)
                OnEventDone(++done);
        }
}

} // namespace vell::replay
