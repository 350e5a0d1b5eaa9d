#pragma once

#include "effects/Kernels.h"

#include <span>

namespace vell::effects {

// The sets beyond the portable one that this build holds for its target
// and that this processor runs, slowest first. Each target has a file of
// its own that defines it.
std::span<const TKernels* const> ProcessorKernels() noexcept;

} // namespace vell::effects
