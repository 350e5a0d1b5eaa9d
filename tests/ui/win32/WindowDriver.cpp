/*
 * Pumps the calling thread's messages until the time is up, and reads the client area through the
 * form's window handle.
 */
#include "ui/WindowDriver.h"

#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"
#include "support/win32/ClientPixels.h"

#include <windows.h>

namespace vell::test {

void RunLoopFor(int Milliseconds)
{
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(Milliseconds);
    // The signed difference survives the tick count's wrap: an end of 5 seen from 0xFFFFFFFB is 10
    // ms away.
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(5);
    }
}

std::vector<std::uint32_t> ClientOnScreen(TForm& Form, std::int32_t& Width, std::int32_t& Height)
{
    return ClientPixels(Handle(Form), Width, Height);
}

} // namespace vell::test
