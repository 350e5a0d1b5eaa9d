#include "platform/ui/Button.h"

#include "platform/ui/Application.h"
#include "platform/ui/qt/Native.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vell {

namespace {

class ButtonWidget final : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt marks the keypad's Enter with a modifier of its own; it is no
        // modifier the user holds.
        const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

TButton::TButton(TForm& Owner) : TControl(Owner, std::make_unique<TNative>(std::make_unique<ButtonWidget>()))
{
    // The face colour fills the corners the style's rounded frame leaves.
    Widget(*this)->setBackgroundRole(QPalette::Button);
    QObject::connect(static_cast<QPushButton*>(Widget(*this)), &QPushButton::clicked, [this] { CallEvent(OnClick, this); });
}

std::string TButton::Caption() const
{
    return static_cast<QPushButton*>(Widget(*this))->text().toStdString();
}

void TButton::SetCaption(const std::string& Value)
{
    static_cast<QPushButton*>(Widget(*this))->setText(QString::fromStdString(Value));
}

void TButton::Click()
{
    static_cast<QPushButton*>(Widget(*this))->click();
}

} // namespace vell
