#include "platform/graphics/ProcessorRowKernels.h"

namespace vell {

// Targets without row kernels of their own run the portable ones.
std::span<const TRowKernels* const> ProcessorRowKernels() noexcept
{
    return {};
}

} // namespace vell
