#include "effects/ProcessorKernels.h"

namespace vell::effects {

// Targets without kernels of their own run the portable ones.
std::span<const TKernels* const> ProcessorKernels() noexcept
{
    return {};
}

} // namespace vell::effects
