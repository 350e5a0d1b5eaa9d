#include "platform/graphics/ProcessorRowKernels.h"

#include "platform/graphics/x86/RowKernelsAvx2.h"

namespace vell {

// Built without AVX2's flags, so that asking is safe on any x86-64.
std::span<const TRowKernels* const> ProcessorRowKernels() noexcept
{
    static const TRowKernels* const withAvx2[] = {&avx2::RowKernels};
    if (__builtin_cpu_supports("avx2"))
        return withAvx2;
    return {};
}

} // namespace vell
