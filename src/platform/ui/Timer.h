#pragma once

#include "platform/ui/Component.h"

#include <memory>

namespace vell {

class TForm;

// A timer on the user-interface thread. Ticks come through the message
// loop, never more than one due at a time and never inside a running
// handler. Starting it throws EOutOfResources when no timer can be had.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm& Owner);
    ~TTimer() override;

    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds between ticks, 10 at the least; 0 stops the timer.
    int Interval() const noexcept { return FInterval; }
    void SetInterval(int Value);

    TNotifyEvent OnTimer;

    // The backend's timer source.
    class TNative;

private:
    void Update();
    void Tick();
    // The backend's system timer: the id of one started with Interval, or
    // 0 when the system has none to give; and stopping the running one.
    int StartNative(int Interval);
    void StopNative() noexcept;

    std::unique_ptr<TNative> FNative;
    bool FEnabled = true;
    int FInterval = 1000;
    int FTimerId = 0; // of the running system timer, 0 for none
    bool FInTick = false;
};

} // namespace vell
