// The Win32 side of the application object: common controls, the message
// loop with the dialog manager's keys, and the error box.
#include "platform/ui/Application.h"

#include "platform/system/ProgramFile.h"
#include "platform/system/Utf8Path.h"
#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>
#include <string>

namespace vell {

class TApplication::TNative {
public:
    TNative()
    {
        // The manifest asks for the same; this covers a program built
        // without it (a test, say).
        ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
        // The accessibility annotations are COM objects.
        FCom = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    ~TNative()
    {
        if (FCom)
            ::CoUninitialize();
    }
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;

private:
    bool FCom = false;
};

std::string ProgramTitle()
{
    return os::Utf8FromPath(os::ProgramFile().stem());
}

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    Finalize();
}

void TApplication::Initialize()
{
    if (!FNative)
        FNative = std::make_unique<TNative>();
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, the arrow keys, Space and Return move among and press a
        // form's controls as in a dialog box.
        const HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        bool forForm = false;
        for (const TOwnedForm& owned : FForms)
            forForm = forForm || Handle(*owned.Form) == root;
        if (forForm && ::IsDialogMessageW(root, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    Finalize();
}

void TApplication::Finalize()
{
    DestroyForms();
    FNative.reset();
}

void TApplication::Terminate()
{
    ::PostQuitMessage(0);
}

void TApplication::ShowException(const Exception& E) const
{
    const HWND owner = FMainForm && ::IsWindowVisible(Handle(*FMainForm)) ? Handle(*FMainForm) : nullptr;
    ::MessageBoxW(owner, os::WideFromUtf8(ErrorBoxText(E.Message())).c_str(), os::WideFromUtf8(ProgramTitle()).c_str(),
                  MB_OK | MB_ICONERROR | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

} // namespace vell
