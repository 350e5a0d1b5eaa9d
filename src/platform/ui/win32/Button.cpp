#include "platform/ui/Button.h"

#include "platform/ui/Application.h"
#include "platform/ui/win32/Native.h"

namespace vell {

// Space presses a focused button through the dialog manager; Return and
// the keypad's Enter come to the form as IDOK, which presses the button
// that has the focus.
TButton::TButton(TForm& Owner) : TControl(Owner, std::make_unique<TNative>(Owner, L"BUTTON", BS_PUSHBUTTON))
{
    Native().OnCommand = [this](WORD code) {
        if (code == BN_CLICKED)
            CallEvent(OnClick, this);
    };
}

std::string TButton::Caption() const
{
    return WindowText(Handle(*this));
}

void TButton::SetCaption(const std::string& Value)
{
    ::SetWindowTextW(Handle(*this), os::WideFromUtf8(Value).c_str());
}

void TButton::Click()
{
    ::SendMessageW(Handle(*this), BM_CLICK, 0, 0);
}

} // namespace vell
