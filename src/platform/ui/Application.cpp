#include "platform/ui/Application.h"

#include "platform/graphics/Messages.h"
#include "platform/system/ProgramFile.h"
#include "platform/system/Utf8Path.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

namespace vell {

namespace {

TApplication theApplication;

// QApplication keeps references to these for its whole life.
int qtArgc = 1;
char qtProgramName[] = "vell";
char* qtArgv[] = {qtProgramName, nullptr};

// Whether Qt has a display to find: without one it would end the program
// with advice to reinstall it.
bool DisplayNamed()
{
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// The icon theme's icon of the program, as installed with its menu entry;
// else the same picture drawn from the copy built into the program, at the
// theme's usual sizes.
QIcon ProgramIcon()
{
    const QString name = QStringLiteral(VELL_APP_ID);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    QSvgRenderer picture(QStringLiteral(":/icons/vell.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        picture.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TApplication* const Application = &theApplication;

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string ProgramTitle()
{
    const std::filesystem::path program = os::ProgramFile();
    if (program.empty())
        return QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : std::string{};
    return os::Utf8FromPath(program.stem());
}

TApplication::TApplication() = default;

TApplication::~TApplication()
{
    Finalize();
}

void TApplication::Initialize()
{
    if (FQt || QCoreApplication::instance())
        return;
    if (!DisplayNamed()) {
        std::cerr << qtProgramName << ": " << messages::NoDisplay << '\n';
        std::exit(EXIT_FAILURE);
    }
    // The menu entry's name: the Wayland app_id, by which the desktop finds
    // the entry's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELL_APP_ID));
    FQt = std::make_unique<QApplication>(qtArgc, qtArgv);
    QApplication::setWindowIcon(ProgramIcon());
    // Only the main form's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> clearReference)
{
    TForm* created = form.get();
    FForms.push_back({std::move(form), std::move(clearReference)});
    if (!FMainForm)
        FMainForm = created;
    created->DoCreate();
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    QApplication::exec();
    Finalize();
}

void TApplication::Finalize()
{
    DestroyForms();
    FQt.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}

void TApplication::DestroyForms()
{
    while (!FForms.empty()) {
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

void TApplication::ShowException(const Exception& E) const
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ProgramTitle()),
                    QString::fromStdString(ErrorBoxText(E.Message())), QMessageBox::Ok);
    // The frame of a message box: a title, the window menu and the close
    // box, and nothing that the platform would add to a dialog of its own.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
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
    if (Event)
        CallGuarded(Sender, [&] { Event(Sender); });
}

} // namespace vell
