// The main of the tests that open the window on Windows: the application
// set up around the run.
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    vell::Application->Initialize();
    const int result = RUN_ALL_TESTS();
    vell::Application->Finalize();
    return result;
}
