#include "platform/ui/Timer.h"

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

class TTimer::TNative final : public QObject {
public:
    explicit TNative(TTimer& owner) : FOwner(owner) {}

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == FOwner.FTimerId)
            FOwner.Tick();
    }

private:
    TTimer& FOwner;
};

TTimer::TTimer(TForm& /*Owner*/) : FNative(std::make_unique<TNative>(*this))
{
    Update();
}

TTimer::~TTimer()
{
    if (FTimerId)
        StopNative();
}

int TTimer::StartNative(int Interval)
{
    return FNative->startTimer(std::max(Interval, ShortestInterval), Qt::PreciseTimer);
}

void TTimer::StopNative() noexcept
{
    FNative->killTimer(FTimerId);
}

} // namespace vell
