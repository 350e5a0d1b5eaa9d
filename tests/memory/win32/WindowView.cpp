/*
 * Pumps the calling thread's messages until a deadline, and reads a window's client pixels through
 * its handle.
 */
#include "memory/WindowView.h"

#include "platform/ui/win32/Native.h"
#include "support/win32/ClientPixels.h"

namespace vell::test {

void RunMessagesFor(int milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    // The queue is drained before the clock is checked, so 0 milliseconds still handles what is
    // waiting.
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(1);
    } while (::GetTickCount64() < end);
}

TWindowPixels WindowPixels(const TForm& form)
{
    TWindowPixels shown;
    shown.Pixels = ClientPixels(Handle(form), shown.Width, shown.Height);
    return shown;
}

} // namespace vell::test
