#pragma once

#include "picture/PictureSet.h"
#include "platform/graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace vell {

// The window's events, by the control that raises them.
enum class TEventKind {
    Blend, // TrackBar1 moved to Position
    Tint,  // TrackBar3 moved to Position
    Blur,  // a click on "Blur"
    Light, // a click on "Light"
    Tick,  // one tick of Timer1 while "Noise" is ticked
};

struct TEvent {
    TEventKind Kind = TEventKind::Blur;
    std::int32_t Position = 0; // sliders only
    friend bool operator==(const TEvent&, const TEvent&) = default;
};

// What each event does to the pictures: the one effect it stands for, on
// the pictures that effect reads and writes. The window's handlers and
// vell-replay both come here; the window then presents Work.
void RunEvent(TPictureSet& Pictures, const TEvent& Event);

} // namespace vell
