#pragma once

#include "platform/ui/Control.h"

#include <string>

namespace vell {

// A push button. OnClick on every press, by mouse or by Space, Enter or
// Return while it has the focus.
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
