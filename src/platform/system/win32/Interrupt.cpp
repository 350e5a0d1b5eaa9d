#include "platform/system/Interrupt.h"

#include "platform/system/win32/WindowsApi.h"

#include <atomic>

namespace vell::os {

namespace {

// The console event that arrived, plus one: CTRL_C_EVENT is 0.
std::atomic<int> Received{0};
// The thread that writes the output, so that a write blocked on a pipe can
// be cut short.
HANDLE Writer = nullptr;

// What a console program ends with when a console event ends it: the
// default handler's status for every event.
constexpr UINT ConsoleEventExit = 0xC000013A; // STATUS_CONTROL_C_EXIT

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI Record(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    int none = 0;
    Received.compare_exchange_strong(none, static_cast<int>(event) + 1);
    if (Writer)
        ::CancelSynchronousIo(Writer);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The system ends the process as soon as this returns: wait instead,
    // while the writer removes its temporary file and ends the process.
    ::Sleep(INFINITE);
    return TRUE;
}

} // namespace

void LetWritesFailPastLimits()
{
    // Windows has no file size limit that a signal enforces.
}

void CatchEndingSignals()
{
    if (!Writer)
        ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &Writer, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
    // A process started with Ctrl+C ignored is not called for it: it stays
    // ignored.
    ::SetConsoleCtrlHandler(Record, TRUE);
}

void StopIfInterrupted()
{
    if (const int event = Received.load())
        throw EInterrupted(event - 1);
}

void EndAsBy(int /*event*/)
{
    ::ExitProcess(ConsoleEventExit);
}

} // namespace vell::os
