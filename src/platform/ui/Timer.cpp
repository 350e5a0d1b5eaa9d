/*
 * Turns Qt timer events into OnTimer calls. The constructor and both setters go through Update,
 * which keeps at most one Qt timer running, and TimerObject passes on only timeouts carrying the
 * current FTimerId.
 */
#include "platform/ui/Timer.h"

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/ui/Application.h"

#include <QObject>
#include <QTimerEvent>

namespace vell {

class TimerObject final : public QObject {
public:
    explicit TimerObject(TTimer& owner) : FOwner(owner) {}

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == FOwner.FTimerId)
            FOwner.Tick();
    }

private:
    TTimer& FOwner;
};

TTimer::TTimer(TForm& /*Owner*/) : FObject(std::make_unique<TimerObject>(*this))
{
    Update();
}

TTimer::~TTimer()
{
    if (FTimerId)
        FObject->killTimer(FTimerId);
}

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
        FObject->killTimer(FTimerId);
        FTimerId = 0;
    }
    if (!FEnabled || FInterval <= 0)
        return;
    FTimerId = FObject->startTimer(FInterval, Qt::PreciseTimer);
    if (FTimerId == 0) {
        // Without this, a later SetEnabled(true) would count as no change and never try again.
        FEnabled = false;
        throw EOutOfResources(messages::OutOfTimers, TFault::Timer);
    }
}

void TTimer::Tick()
{
    // A handler that runs its own event loop can meet the next timeout while still running; that
    // tick is dropped, not queued.
    if (FInTick)
        return;
    FInTick = true;
    CallEvent(OnTimer, this);
    FInTick = false;
}

} // namespace vell
