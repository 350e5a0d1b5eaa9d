/*
 * Presents a QCheckBox as a two-state control: caption and state are read from and written to the
 * widget itself, with no copy kept here, and its toggled signal drives OnClick.
 */
#include "platform/ui/CheckBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/qt/Native.h"

#include <QCheckBox>

namespace vell {

TCheckBox::TCheckBox(TForm& Owner) : TControl(Owner, std::make_unique<TNative>(std::make_unique<QCheckBox>()))
{
    auto* box = static_cast<QCheckBox*>(Widget(*this));
    box->setTristate(false);
    // A check box has no face: around its box it shows the form's colour.
    box->setBackgroundRole(QPalette::Window);
    // toggled also fires when SetChecked changes the state, so the program can raise OnClick too;
    // setting the state it already has raises nothing.
    QObject::connect(box, &QCheckBox::toggled, [this](bool) { CallEvent(OnClick, this); });
}

std::string TCheckBox::Caption() const
{
    return static_cast<QCheckBox*>(Widget(*this))->text().toStdString();
}

void TCheckBox::SetCaption(const std::string& Value)
{
    static_cast<QCheckBox*>(Widget(*this))->setText(QString::fromStdString(Value));
}

bool TCheckBox::Checked() const
{
    return static_cast<QCheckBox*>(Widget(*this))->isChecked();
}

void TCheckBox::SetChecked(bool Value)
{
    static_cast<QCheckBox*>(Widget(*this))->setChecked(Value);
}

} // namespace vell
