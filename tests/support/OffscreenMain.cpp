// The main of the tests that need Qt: they run on its offscreen platform,
// so no display is needed, with the application set up around them.
#include "platform/ui/Application.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A test may ask for offscreen options of its own (a screen's size).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    vell::Application->Initialize();
    const int result = RUN_ALL_TESTS();
    vell::Application->Finalize();
    return result;
}
