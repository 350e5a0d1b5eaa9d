/*
 * Initialises the application, creates its window, then runs the event loop.
 */
#include "app/vellRastrum.h"
#include "platform/ui/Application.h"

int main()
{
    using namespace vell;
    Application->Initialize();
    Application->CreateForm(Form_vell);
    Application->Run();
    return 0;
}
