#pragma once

#include "effects/Kernels.h"

#include <cstddef>

namespace vell::effects {

// How a pass that reads and writes Bytes in all stores its rows: streamed
// past the caches where that is more than the processor's largest cache
// holds, since its output would not stay there anyway; through them
// otherwise, where the next pass and the presentation find it again.
TStores StoresFor(std::size_t Bytes) noexcept;

// For tests and benchmarks: while one lives, every pass stores as told
// rather than by size.
class THeldStores {
public:
    explicit THeldStores(TStores Stores) noexcept;
    ~THeldStores();
    THeldStores(const THeldStores&) = delete;
    THeldStores& operator=(const THeldStores&) = delete;
};

} // namespace vell::effects
