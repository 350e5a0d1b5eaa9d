// Runs the window tests on Qt's offscreen platform: no display needed.
#include "platform/ui/Application.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    vell::Application->Initialize();
    const int result = RUN_ALL_TESTS();
    vell::Application->Finalize();
    return result;
}
