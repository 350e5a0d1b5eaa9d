#include "platform/ui/Timer.h"

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/ui/Application.h"

#include <QObject>
#include <algorithm>
#include <QTimerEvent>

namespace vell {

namespace {
// The desktop's timers tick at most every 10 ms whatever shorter interval
// is asked for; a faster tick would only keep the display server busy
// with repaints and starve the user's input.
constexpr int ShortestInterval = 10;
} // namespace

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
    FTimerId = FObject->startTimer(std::max(FInterval, ShortestInterval), Qt::PreciseTimer);
    if (FTimerId == 0) {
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
