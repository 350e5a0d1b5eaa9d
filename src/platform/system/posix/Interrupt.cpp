/*
 * The handler only records a signal's number; ordinary code polls for it through
 * StopIfInterrupted, which turns it into an exception, and EndAsBy ends the process by the signal
 * itself.
 */
#include "platform/system/Interrupt.h"

#include <csignal>

#include <unistd.h>

namespace vell::os {

namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A type that a handler may store to; 0 means no signal yet, and a later signal overwrites an
// earlier one.
volatile std::sig_atomic_t Received = 0;

extern "C" void Record(int signal)
{
    Received = signal;
}

} // namespace

void LetWritesFailPastLimits()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void CatchEndingSignals()
{
    for (const int signal : EndingSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = Record;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a write blocked on a pipe or a device returns, and
        // the signal is seen at once.
        action.sa_flags = 0;
        ::sigaction(signal, &action, nullptr);
    }
}

void StopIfInterrupted()
{
    if (const int signal = Received)
        throw EInterrupted(signal);
}

void EndAsBy(int signal)
{
    // The default action must be back and the signal unblocked before the raise, or Record would
    // run again instead.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace vell::os
