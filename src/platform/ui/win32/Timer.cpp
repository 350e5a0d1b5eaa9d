#include "platform/ui/Timer.h"

#include <windows.h>

#include <algorithm>

namespace vell {

namespace {

constexpr wchar_t TimerClass[] = L"TTimer";
constexpr UINT_PTR TimerEvent = 1;

} // namespace

// A message-only window that receives the timer's WM_TIMER. The system
// keeps at most one pending and delivers it only when no other message
// waits; it raises an interval below USER_TIMER_MINIMUM (10 ms) to that, and
// ticks no faster than its clock, every 15.6 ms unless a program asked for
// a finer one.
class TTimer::TNative {
public:
    explicit TNative(TTimer& owner) : FOwner(owner)
    {
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = WindowProc;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = TimerClass;
            return ::RegisterClassExW(&windowClass) != 0;
        }();
        (void)registered;
        Handle = ::CreateWindowExW(0, TimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        if (Handle)
            ::SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TNative()
    {
        if (Handle)
            ::DestroyWindow(Handle);
    }
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;

    HWND Handle = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_TIMER && wParam == TimerEvent)
            if (auto* native = reinterpret_cast<TNative*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
                native->FOwner.Tick();
                return 0;
            }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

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
    if (!FNative->Handle || ::SetTimer(FNative->Handle, TimerEvent, static_cast<UINT>(std::max(Interval, 1)), nullptr) == 0)
        return 0;
    return static_cast<int>(TimerEvent);
}

void TTimer::StopNative() noexcept
{
    ::KillTimer(FNative->Handle, TimerEvent);
}

} // namespace vell
