#pragma once

#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

class TForm;

// Sees an exception that left a handler in place of the error box.
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

// The text the error box shows for a message: a full stop is added unless
// the message ends in one or in a character that sorts before it.
std::string ErrorBoxText(std::string_view message);

// The program file's name without directory and extension.
std::string ProgramTitle();

// The application object: the toolkit's application, the forms it owns and
// the handling of exceptions that leave a handler.
class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    // Creates the toolkit's application once; safe to call again.
    void Initialize();

    // Constructs a form, sets Reference to it and runs its OnCreate. The
    // first form created becomes the main form. Reference is cleared when
    // the form is destroyed.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Initialize();
        auto form = std::make_unique<T>();
        Reference = form.get();
        AddForm(std::move(form), [&Reference] { Reference = nullptr; });
    }

    // Shows the main form and runs the message loop until the main form
    // closes, then finalizes.
    void Run();
    // Destroys the forms, then the toolkit's application.
    void Finalize();
    // Ends the message loop.
    void Terminate();

    TForm* MainForm() const noexcept { return FMainForm; }

    // Destroys every form, the last created first.
    void DestroyForms();

    // Hands the exception being handled to OnException, or shows it in the
    // error box. Call only inside a catch block.
    void HandleException(TObject* Sender);
    // The modal error box: error icon, one OK button, titled ProgramTitle(),
    // with a close box but no minimise or maximise box.
    void ShowException(const Exception& E) const;

    TExceptionEvent OnException;

    // The backend's own application state.
    class TNative;

private:
    void AddForm(std::unique_ptr<TForm> form, std::function<void()> clearReference);

    struct TOwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> ClearReference;
    };

    std::unique_ptr<TNative> FNative;
    std::vector<TOwnedForm> FForms;
    TForm* FMainForm = nullptr;
};

extern TApplication* const Application;

// Raises an event: an exception leaving the handler goes to
// Application->HandleException and stops there.
void CallEvent(const TNotifyEvent& Event, TObject* Sender);

// The same for any handler call.
void CallGuarded(TObject* Sender, const std::function<void()>& Call);

} // namespace vell
