#include "platform/ui/CheckBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/win32/Native.h"

namespace vell {

// An automatic check box ticks and unticks itself on a click or Space and
// then reports the click.
TCheckBox::TCheckBox(TForm& Owner) : TControl(Owner, std::make_unique<TNative>(Owner, L"BUTTON", BS_AUTOCHECKBOX))
{
    Native().OnCommand = [this](WORD code) {
        if (code == BN_CLICKED)
            CallEvent(OnClick, this);
    };
}

std::string TCheckBox::Caption() const
{
    return WindowText(Handle(*this));
}

void TCheckBox::SetCaption(const std::string& Value)
{
    ::SetWindowTextW(Handle(*this), os::WideFromUtf8(Value).c_str());
}

bool TCheckBox::Checked() const
{
    return ::SendMessageW(Handle(*this), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The control reports no change the program makes, so this raises OnClick
// itself.
void TCheckBox::SetChecked(bool Value)
{
    if (Value == Checked())
        return;
    ::SendMessageW(Handle(*this), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    CallEvent(OnClick, this);
}

} // namespace vell
