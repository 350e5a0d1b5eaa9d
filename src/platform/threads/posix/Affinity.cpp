#include "platform/threads/Affinity.h"

namespace vell::os {

// POSIX has no call for a process's processor set: the pool then sizes
// itself by the processors the standard library counts.
std::int32_t AffinityCores() noexcept
{
    return 0;
}

} // namespace vell::os
