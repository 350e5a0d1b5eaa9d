#pragma once

#include "platform/graphics/RowKernels.h"

#include <span>

namespace vell {

// The row kernels beyond the portable ones that this build holds for its
// target and that this processor runs, slowest first. Each target has a
// file of its own that defines it.
std::span<const TRowKernels* const> ProcessorRowKernels() noexcept;

} // namespace vell
