// The Qt side of the application object: the QApplication, its event
// loop and the error box.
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
#include <memory>
#include <string>

namespace vell {

namespace {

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

class TApplication::TNative {
public:
    QApplication Qt{qtArgc, qtArgv};
};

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
    if (FNative || QCoreApplication::instance())
        return;
    if (!DisplayNamed()) {
        std::cerr << qtProgramName << ": " << messages::NoDisplay << '\n';
        std::exit(EXIT_FAILURE);
    }
    // The menu entry's name: the Wayland app_id, by which the desktop finds
    // the entry's name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELL_APP_ID));
    FNative = std::make_unique<TNative>();
    QApplication::setWindowIcon(ProgramIcon());
    // Only the main form's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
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
    FNative.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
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

} // namespace vell
