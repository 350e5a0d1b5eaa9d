#pragma once

#include "platform/ui/Control.h"

#include <string>

namespace vell {

// A push button. OnClick on every press, by mouse or by Space, Return or
// the keypad's Enter while it has the focus; Return and Enter with Shift,
// Ctrl or Alt held do nothing.
class TButton : public TControl {
public:
    explicit TButton(TForm& Owner);

    std::string Caption() const;
    void SetCaption(const std::string& Value);
    // Presses the button as the user would.
    void Click();

    TNotifyEvent OnClick;
};

} // namespace vell
