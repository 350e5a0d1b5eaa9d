#pragma once

#include <cstdint>

namespace vell::os {

// The processors this process may run on (its affinity mask), or 0 where
// the system does not say. One form per system: linux/, win32/, and posix/
// for the systems that have no such call.
std::int32_t AffinityCores() noexcept;

} // namespace vell::os
