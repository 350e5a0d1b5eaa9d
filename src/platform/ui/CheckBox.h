#pragma once

#include "platform/ui/Control.h"

#include <string>

namespace vell {

// A two-state check box. OnClick on every change of its tick, whether the
// user or the program made it.
class TCheckBox : public TControl {
public:
    explicit TCheckBox(TForm& Owner);

    std::string Caption() const;
    void SetCaption(const std::string& Value);

    bool Checked() const;
    void SetChecked(bool Value);

    TNotifyEvent OnClick;
};

} // namespace vell
