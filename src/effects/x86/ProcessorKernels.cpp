#include "effects/ProcessorKernels.h"

#include "effects/x86/Avx2Kernels.h"

namespace vell::effects {

namespace {

// Four rows a stretch: their chains run side by side, each a pixel behind
// the one above it in data though not in time.
constexpr TKernels Avx2{"avx2", {avx2::MixRow}, {avx2::TintRow}, {4, avx2::BlurStretch}};

} // namespace

// Built without AVX2's flags, so that asking is safe on any x86-64.
std::span<const TKernels* const> ProcessorKernels() noexcept
{
    static const TKernels* const withAvx2[] = {&Avx2};
    if (__builtin_cpu_supports("avx2"))
        return withAvx2;
    return {};
}

} // namespace vell::effects
