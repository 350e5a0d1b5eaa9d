#pragma once

// The Qt widgets behind forms and controls, for the backend's own files and
// for the tests that drive them.

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <QWidget>

#include <memory>

namespace vell {

class TControl::TNative {
public:
    explicit TNative(std::unique_ptr<QWidget> Widget) noexcept : FWidget(std::move(Widget)) {}
    QWidget* Widget() const noexcept { return FWidget.get(); }

private:
    std::unique_ptr<QWidget> FWidget;
};

inline QWidget* Widget(const TControl& Control) noexcept
{
    return Control.Native().Widget();
}

// The form's top-level widget.
QWidget* Widget(const TForm& Form) noexcept;

} // namespace vell
