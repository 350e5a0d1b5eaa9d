#include "platform/threads/HelperThread.h"

#include "platform/system/win32/WindowsApi.h"

#include <process.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace vell::os {

namespace {

struct TStart {
    void (*Body)(void*);
    void* Argument;
};

unsigned __stdcall Begin(void* start)
{
    const std::unique_ptr<TStart> owned(static_cast<TStart*>(start));
    owned->Body(owned->Argument);
    return 0;
}

} // namespace

TThreadHandle StartThread(void (*body)(void*), void* argument)
{
    auto start = std::make_unique<TStart>(TStart{body, argument});
    // _beginthreadex rather than CreateThread: the C library's per-thread
    // state is then set up and freed with the thread. The size reserves the
    // stack's address space; pages are committed as it grows.
    const std::uintptr_t thread =
        ::_beginthreadex(nullptr, static_cast<unsigned>(HelperStackBytes), Begin, start.get(),
                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == 0)
        throw std::system_error(errno, std::generic_category(), "_beginthreadex");
    start.release();
    return thread;
}

void JoinThread(TThreadHandle thread) noexcept
{
    const auto handle = reinterpret_cast<HANDLE>(thread);
    ::WaitForSingleObject(handle, INFINITE);
    ::CloseHandle(handle);
}

} // namespace vell::os
