// The part of TTrackBar that is the same on every backend.
#include "platform/ui/TrackBar.h"

#include "platform/ui/Application.h"

namespace vell {

// Keeps tick and orientation settings in fields, and each setter ends in UpdateTicks to bring the
// native control in line.
void TTrackBar::Notify()
{
    CallEvent(OnChange, this);
}

void TTrackBar::SetDefaults()
{
    SetMin(0);
    SetMax(10);
    SetLineSize(1);
    // Five pages of 2 cross the range of 0 to 10.
    SetPageSize(2);
}

int TTrackBar::Frequency() const { return FFrequency; }

void TTrackBar::SetFrequency(int Value)
{
    FFrequency = Value;
    // UpdateTicks takes no arguments, so the field must be stored first.
    UpdateTicks();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    // An unchanged value is not filtered out; it still runs UpdateTicks.
    FOrientation = Value;
    UpdateTicks();
}

void TTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    UpdateTicks();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    UpdateTicks();
}

} // namespace vell
