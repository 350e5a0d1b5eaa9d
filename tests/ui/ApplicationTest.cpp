/*
 * Checks how the application layer words failures, where exceptions go when they leave event
 * handlers, what the error box looks like and when the main loop ends. Where a test::ErrorLog is
 * alive, the tests read the reported texts from its Messages; the box test creates none, so that
 * the real message box opens. The tests share the one global Application, so those that create
 * forms also see them destroyed before they end, either through DestroyForms or by closing the
 * main form.
 */
#include "platform/ui/Application.h"

#include "platform/graphics/Exceptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "ui/UiSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <stdexcept>

namespace vell {
namespace {

struct TextCase {
    const char* Name;
    // Names the row in test output in place of its bytes.
    friend void PrintTo(const TextCase& row, std::ostream* os) { *os << row.Name; }
    const char* Message;
    const char* Shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopOnlyAfterCharactersThatSortAfterIt)
{
    EXPECT_EQ(ErrorBoxText(GetParam().Message), GetParam().Shown);
}

// The last character is weighed against the full stop, 0x2E. Space (0x20), the closing bracket
// (0x29) and the hyphen (0x2D) lie below it and add nothing, while the slash (0x2F) is the first
// code above it and does. The non-ASCII row ends in byte 0x9F, which is above 0x2E only as an
// unsigned value; as a signed char it would be negative and lose its stop. Empty text has no last
// character and stays empty.
INSTANTIATE_TEST_SUITE_P(Texts, ErrorBoxTextTest,
    ::testing::Values(
        TextCase{"letter", "Cannot open file lens.bmp", "Cannot open file lens.bmp."},
        TextCase{"full_stop", "Stream read error.", "Stream read error."},
        TextCase{"hyphen_sorts_before", "range 1-", "range 1-"},
        TextCase{"space_sorts_before", "trailing ", "trailing "},
        TextCase{"bracket_sorts_before", "(see above)", "(see above)"},
        TextCase{"slash_sorts_after", "a/", "a/."},
        TextCase{"digit", "error 7", "error 7."},
        TextCase{"non_ascii", "gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F."},
        TextCase{"empty", "", ""}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(ApplicationTest, TitleIsTheProgramFileWithoutDirectoryOrExtension)
{
    // The expected title is the name of the test executable, so renaming that target breaks this
    // test and the box title check below.
    EXPECT_EQ(ProgramTitle(), "ui_tests");
}

class ThrowingForm : public TForm {
public:
    ThrowingForm()
    {
        Button = CreateComponent<TButton>();
        // Set in the constructor so that the handler is in place by the time CreateForm raises
        // OnCreate.
        OnCreate = [](TObject*) { throw EFOpenError("landscape.bmp"); };
        Button->OnClick = [](TObject*) { throw EReadError(); };
    }
    TButton* Button;
};

TEST(ApplicationTest, ExceptionsLeavingHandlersReachTheHookAndStopThere)
{
    test::ErrorLog log;
    ThrowingForm* form = nullptr;
    Application->CreateForm(form);
    // An exception in OnCreate is reported, but the form still exists and can be used.
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(log.Messages, std::vector<std::string>{"Cannot open file landscape.bmp"});

    form->Button->Click();
    EXPECT_EQ(log.Messages.back(), "Stream read error");
    EXPECT_EQ(Application->MainForm(), form);

    Application->DestroyForms();
    // CreateForm was given this variable by reference, and destroying the forms resets it to null.
    EXPECT_EQ(form, nullptr);
}

TEST(ApplicationTest, FailuresFromOutsideTheLayerGetTextsOfTheirOwn)
{
    test::ErrorLog log;
    TObject sender;
    // bad_alloc is a std::exception as well, yet it must get its own text instead of what(). The
    // int carries no text at all, and the runtime_error shows its what() unchanged.
    CallGuarded(&sender, [] { throw std::bad_alloc(); });
    CallGuarded(&sender, [] { throw 42; });
    CallGuarded(&sender, [] { throw std::runtime_error("disk on fire"); });
    EXPECT_EQ(log.Messages, (std::vector<std::string>{"Out of memory", "Unknown exception", "disk on fire"}));
}

TEST(ApplicationTest, ErrorBoxIsModalWithAnErrorIconAndOneOkButton)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowFlags flags;
    // ShowException blocks until the box is closed, so the inspection is queued first and runs
    // from the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        flags = box->windowFlags();
        // This click lets ShowException return, so everything must be read from the box before it.
        box->button(QMessageBox::Ok)->click();
    });
    Application->ShowException(EFOpenError("lens.bmp"));
    EXPECT_EQ(title, "ui_tests");
    EXPECT_EQ(text, "Cannot open file lens.bmp.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    // The mask strips the hint bits, leaving the window type to compare.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    // Only the hints asked for: the platform adds no boxes of its own.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
}

TEST(ApplicationTest, RunEndsWhenTheMainFormCloses)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        EXPECT_EQ(action, TCloseAction::caHide);
    };
    form->OnCreate = nullptr;
    // Closed from inside the loop, as the user would.
    auto* button = Widget(*form);
    // The form's widget is the context object of the queued call, which waits until Run processes
    // events.
    QMetaObject::invokeMethod(button, [form] { form->Close(); }, Qt::QueuedConnection);
    Application->Run();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(form, nullptr);
    // Run has ended the application's main form, so Initialize is called again, as main does
    // before the tests.
    Application->Initialize();
}

} // namespace
} // namespace vell
