#pragma once

#include "platform/graphics/RowKernels.h"

namespace vell::avx2 {

// Built with AVX2's flags in a file of its own; the caller checks the
// processor first.
extern const TRowKernels RowKernels;

} // namespace vell::avx2
