#pragma once

#include <cstddef>
#include <cstdint>

// The system's threads under the pool's helpers. One form per system:
// posix/, win32/.
namespace vell::os {

// A helper's stack. A part is plain arithmetic over memory; a small stack
// lets 64 helpers fit where address space is limited (ulimit -v), where 64
// stacks of the usual 8 MiB would take 512 MiB on their own.
inline constexpr std::size_t HelperStackBytes = std::size_t{256} << 10;

using TThreadHandle = std::uintptr_t;

// Runs Body(Argument) on a new thread with a stack of HelperStackBytes.
// Throws std::system_error or std::bad_alloc when the system refuses it.
TThreadHandle StartThread(void (*Body)(void*), void* Argument);

// Waits for the thread to end.
void JoinThread(TThreadHandle Thread) noexcept;

} // namespace vell::os
