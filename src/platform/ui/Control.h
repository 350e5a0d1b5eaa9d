#pragma once

#include "platform/ui/Component.h"

#include <memory>
#include <string>

namespace vell {

class TForm;

// A control on a form. The form owns it; the control owns its native
// control, a child of the form's window. It paints its whole rectangle:
// its face where it has one, the form's colour elsewhere.
class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int Left, int Top, int Width, int Height);

    // Position in the form's tab chain, from 0.
    int TabOrder() const noexcept { return FTabOrder; }
    void SetTabOrder(int Value);

    bool Focused() const;
    void SetFocus();

    // What assistive technology reads; a control with a caption is named
    // by its caption unless given a name.
    void SetAccessibleName(const std::string& Value);
    void SetAccessibleDescription(const std::string& Value);

    TForm& Owner() const noexcept { return FOwner; }

    // The backend's native control (a Qt widget, a Win32 window).
    class TNative;
    TNative& Native() const noexcept { return *FNative; }

protected:
    TControl(TForm& Owner, std::unique_ptr<TNative> Native);

private:
    TForm& FOwner;
    std::unique_ptr<TNative> FNative;
    int FTabOrder = -1;
};

} // namespace vell
