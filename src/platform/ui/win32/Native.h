#pragma once

// The Win32 windows behind forms and controls, for the backend's own files
// and for the tests that drive them.

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/system/win32/WideText.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace vell {

// Window texts are UTF-16 on Windows, UTF-8 everywhere else in the program
// (os::WideFromUtf8 and os::Utf8FromWide convert).
std::string WindowText(HWND Window);

// What assistive technology reads for a window's client area, set through
// the system's annotation service; without one (an older system) nothing
// is set.
enum class TAccessibleText { Name, Description };
void SetAccessibleText(HWND Window, TAccessibleText Which, const std::string& Value);

// A control's child window. The form hands it the notifications it sends.
class TControl::TNative {
public:
    TNative(TForm& Owner, const wchar_t* ClassName, DWORD Style);
    ~TNative();
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;

    HWND Handle() const noexcept { return FHandle; }

    // The control that owns this window, if it is one of ours.
    static TNative* Of(HWND Handle) noexcept;

    // WM_COMMAND with its notification code, WM_HSCROLL or WM_VSCROLL.
    std::function<void(WORD Code)> OnCommand;
    std::function<void()> OnScroll;

    // The bounds as laid out for 96 dots per inch.
    RECT Design{0, 0, 0, 0};

private:
    HWND FHandle = nullptr;
};

inline HWND Handle(const TControl& Control) noexcept
{
    return Control.Native().Handle();
}

// The form's top-level window.
HWND Handle(const TForm& Form) noexcept;

// The form's dots per inch, and a length laid out for 96 of them.
UINT Dpi(const TForm& Form) noexcept;
int Scaled(const TForm& Form, int Design) noexcept;

// The font the form gives its controls.
HFONT FontHandle(const TForm& Form) noexcept;

} // namespace vell
