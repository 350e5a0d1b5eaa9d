// Linked with the program's entry point: once the window is up, ticks
// "Noise", lets the timer run, and closes the window as the user would.
#include "app/vellRastrum.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

void CloseWhileNoiseRuns()
{
    QTimer::singleShot(0, [] {
        vell::Form_vell->CheckBox1->SetChecked(true);
        QTimer::singleShot(200, [] { vell::Form_vell->Close(); });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseWhileNoiseRuns)
