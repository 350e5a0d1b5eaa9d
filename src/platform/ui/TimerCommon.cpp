// The part of TTimer that is the same on every backend.
#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"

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

void TTimer::Update()
{
    if (FTimerId) {
        StopNative();
        FTimerId = 0;
    }
    if (!FEnabled || FInterval <= 0)
        return;
    FTimerId = StartNative(FInterval);
    if (FTimerId == 0) {
        // Ticking the box again tries again.
        FEnabled = false;
        throw EOutOfResources(messages::OutOfTimers, TFault::Timer);
    }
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
