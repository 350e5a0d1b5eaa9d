#pragma once

#include "effects/Kernels.h"

#include <cstddef>
#include <optional>

namespace vell::effects {

// How a pass that reads and writes Bytes in all stores its rows: streamed
// past the caches where that is more than the processor's largest cache
// holds, since its output would not stay there anyway; through them
// otherwise, where the next pass and the presentation find it again.
TStores StoresFor(std::size_t Bytes) noexcept;

// For benchmarks: every pass from now on stores as told, or by size again
// with nullopt.
void HoldStores(std::optional<TStores> Stores) noexcept;

} // namespace vell::effects
