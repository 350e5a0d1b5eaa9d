// The main of the tests that need Qt: they run on its offscreen platform,
// so no display is needed, with the application set up around them.
#include "platform/ui/Application.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    // Qt warns at every start without a runtime folder of the user's; one
    // of the tests' own, private as Qt asks, keeps the output to the tests.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    }
    // A test may ask for offscreen options of its own (a screen's size).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    vell::Application->Initialize();
    const int result = RUN_ALL_TESTS();
    vell::Application->Finalize();
    return result;
}
