#include "platform/ui/Control.h"

#include "platform/ui/Form.h"

#include <QWidget>

namespace vell {

TControl::TControl(TForm& Owner, std::unique_ptr<QWidget> Widget)
    : FOwner(Owner), FWidget(std::move(Widget))
{
    FWidget->setParent(FOwner.Widget());
    // Opaque, so that Qt leaves the control's rectangle out of the form's
    // own painting and nothing of the picture shows through.
    FWidget->setAutoFillBackground(true);
    FWidget->show();
}

TControl::~TControl() = default;

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FWidget->setGeometry(Left, Top, Width, Height);
}

void TControl::SetTabOrder(int Value)
{
    FTabOrder = Value;
    FOwner.UpdateTabChain();
}

bool TControl::Focused() const
{
    return FWidget->hasFocus();
}

void TControl::SetAccessibleName(const std::string& Value)
{
    FWidget->setAccessibleName(QString::fromStdString(Value));
}

void TControl::SetAccessibleDescription(const std::string& Value)
{
    FWidget->setAccessibleDescription(QString::fromStdString(Value));
}

void TControl::SetFocus()
{
    FWidget->setFocus(Qt::OtherFocusReason);
}

} // namespace vell
