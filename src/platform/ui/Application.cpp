/*
 * Keeps the forms in creation order, destroys them in reverse, and gathers exceptions that leave
 * event handlers in one place. CallEvent goes through CallGuarded, whose catch block calls
 * HandleException, which rethrows to learn the type.
 */
#include "platform/ui/Application.h"

#include "platform/graphics/Messages.h"
#include "platform/ui/Form.h"

#include <new>
#include <string>

namespace vell {

namespace {

TApplication theApplication;

} // namespace

TApplication* const Application = &theApplication;

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // "Done" gains a stop, "Done!" does not. The cast makes UTF-8 bytes from 0x80 up compare above
    // '.', where a signed char would be negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> clearReference)
{
    TForm* created = form.get();
    FForms.push_back({std::move(form), std::move(clearReference)});
    // The form is listed and the main form set before OnCreate runs, so a handler already finds
    // both in place.
    if (!FMainForm)
        FMainForm = created;
    created->DoCreate();
}

void TApplication::DestroyForms()
{
    while (!FForms.empty()) {
        // The entry leaves the list before its form is destroyed, so code run by the destructor no
        // longer finds it there. The caller's reference is cleared only afterwards.
        TOwnedForm owned = std::move(FForms.back());
        FForms.pop_back();
        if (owned.Form.get() == FMainForm)
            FMainForm = nullptr;
        owned.Form.reset();
        if (owned.ClearReference)
            owned.ClearReference();
    }
}

void TApplication::HandleException(TObject* Sender)
{
    const auto report = [&](const Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    };
    try {
        // Rethrows the current exception to sort it by type; with none in flight this would end
        // the program. bad_alloc must be caught before its base std::exception.
        throw;
    } catch (const Exception& e) {
        report(e);
    } catch (const std::bad_alloc&) {
        report(EOutOfMemory());
    } catch (const std::exception& e) {
        report(Exception(e.what()));
    } catch (...) {
        report(Exception(std::string(messages::UnknownFailure)));
    }
}

void CallGuarded(TObject* Sender, const std::function<void()>& Call)
{
    try {
        Call();
    } catch (...) {
        Application->HandleException(Sender);
    }
}

void CallEvent(const TNotifyEvent& Event, TObject* Sender)
{
    // Calling an empty std::function would throw, and that would be reported as an error.
    if (Event)
        CallGuarded(Sender, [&] { Event(Sender); });
}

} // namespace vell
