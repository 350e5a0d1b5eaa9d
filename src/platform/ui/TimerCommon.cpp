// The part of TTimer that is the same on every backend.
#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"

namespace vell {

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Update();
}

void TTimer::SetInterval(int Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Update();
}

void TTimer::Tick()
{
    if (FInTick)
        return;
    FInTick = true;
    CallEvent(OnTimer, this);
    FInTick = false;
}

} // namespace vell
