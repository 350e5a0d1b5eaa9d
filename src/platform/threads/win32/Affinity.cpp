/*
 * Counts the set bits of the process's affinity mask, so 0xF0 gives 4; a failed query gives 0.
 */
#include "platform/threads/Affinity.h"

#include "platform/system/win32/WindowsApi.h"

#include <bit>

namespace vell::os {

std::int32_t AffinityCores() noexcept
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system))
        return 0;
    return static_cast<std::int32_t>(std::popcount(static_cast<std::uint64_t>(process)));
}

} // namespace vell::os
