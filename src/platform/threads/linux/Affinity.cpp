/*
 * Counts the processors in the calling thread's affinity mask, giving 0 on failure.
 */
#include "platform/threads/Affinity.h"

#include <sched.h>

namespace vell::os {

std::int32_t AffinityCores() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace vell::os
