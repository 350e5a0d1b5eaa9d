/*
 * Places a native widget inside its form and passes geometry, focus and accessibility calls on to
 * it. The widget holds that state; only the tab order is stored here, and the form turns it into
 * Qt's focus chain.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Form.h"
#include "platform/ui/qt/Native.h"

#include <QWidget>

namespace vell {

TControl::TControl(TForm& Owner, std::unique_ptr<TNative> Native)
    : FOwner(Owner), FNative(std::move(Native))
{
    QWidget& widget = *Widget(*this);
    widget.setParent(Widget(FOwner));
    // Opaque, so that Qt leaves the control's rectangle out of the form's
    // own painting and nothing of the picture shows through.
    widget.setAutoFillBackground(true);
    // setParent hides a widget, so showing it has to come after.
    widget.show();
}

TControl::~TControl() = default;

// Positions are relative to the form's client area, as the widget is its child.
int TControl::Left() const { return Widget(*this)->x(); }
int TControl::Top() const { return Widget(*this)->y(); }
int TControl::Width() const { return Widget(*this)->width(); }
int TControl::Height() const { return Widget(*this)->height(); }

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Widget(*this)->setGeometry(Left, Top, Width, Height);
}

void TControl::SetTabOrder(int Value)
{
    FTabOrder = Value;
    FOwner.UpdateTabChain();
}

bool TControl::Focused() const
{
    // False while another window is active, even if the form remembers this control as its focus
    // widget.
    return Widget(*this)->hasFocus();
}

void TControl::SetAccessibleName(const std::string& Value)
{
    Widget(*this)->setAccessibleName(QString::fromStdString(Value));
}

void TControl::SetAccessibleDescription(const std::string& Value)
{
    Widget(*this)->setAccessibleDescription(QString::fromStdString(Value));
}

void TControl::SetFocus()
{
    Widget(*this)->setFocus(Qt::OtherFocusReason);
}

} // namespace vell
