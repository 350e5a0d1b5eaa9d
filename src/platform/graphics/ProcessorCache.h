#pragma once

#include <cstddef>

namespace vell {

// The size in bytes of the processor's largest cache (the one its cores
// share, on most), as it reports it; 0 where it does not tell.
std::size_t LargestCacheBytes() noexcept;

} // namespace vell
