#pragma once

#include <exception>

namespace vell::os {

// How the process meets the signals (on Windows, the console events) that
// would end it. One form per system: posix/, win32/.

// Thrown where a write notices an ending signal, so that what it made is
// removed on the way out.
class EInterrupted : public std::exception {
public:
    explicit EInterrupted(int signal) noexcept : FSignal(signal) {}
    // The signal, or on Windows the console event.
    int Signal() const noexcept { return FSignal; }
    const char* what() const noexcept override { return "interrupted"; }

private:
    int FSignal;
};

// Past a file size limit (ulimit -f) a write fails, so that its temporary
// file is removed, rather than a signal end the process. Called first.
void LetWritesFailPastLimits();

// From here on SIGINT, SIGTERM and SIGHUP are recorded instead of ending
// the process at once; one the process was started ignoring stays ignored.
// On Windows: Ctrl+C, Ctrl+Break and the console's closing.
// The handlers stay to the end: once the output is in place the run has
// succeeded, whatever arrives after.
void CatchEndingSignals();

// Throws EInterrupted if one of them has arrived since.
void StopIfInterrupted();

// Ends the process as the signal (the event) would have, so that a shell
// or a service manager sees what ended it.
[[noreturn]] void EndAsBy(int signal);

} // namespace vell::os
