// The part of TForm that is the same on every backend.
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

#include <algorithm>

namespace vell {

TRect TForm::ClientRect() const
{
    return Rect(0, 0, ClientWidth(), ClientHeight());
}

void TForm::DoCreate()
{
    // An exception from the handler is reported there, and the form stays in place.
    CallEvent(OnCreate, this);
}

void TForm::DoClose(bool& accept)
{
    // Hiding is the default, with or without a handler. If OnClose throws, the exception is
    // reported and the action keeps its last value; anything but caNone accepts the close.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        CallGuarded(this, [&] { OnClose(this, action); });
    accept = action != TCloseAction::caNone;
    if (accept && Application->MainForm() == this)
        Application->Terminate();
}

std::vector<TControl*> TForm::TabChain() const
{
    std::vector<TControl*> chain;
    // Timers fail the cast, and controls with a negative order are left out.
    for (const auto& component : FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && control->TabOrder() >= 0)
            chain.push_back(control);
    // Stability keeps creation order among equals: orders 1, 0, 1 give the second control, then
    // the first, then the third.
    std::stable_sort(chain.begin(), chain.end(), [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

} // namespace vell
