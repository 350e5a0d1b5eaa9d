#include "effects/Kernels.h"

#include "effects/portable/PortableKernels.h"
#include "effects/x86/Avx2Kernels.h"
#include "effects/x86/Avx512Kernels.h"

#if defined(VELL_AVX2_KERNELS) || defined(VELL_AVX512_KERNELS)
#include <immintrin.h>
#endif

namespace vell::effects {

namespace {

#if defined(VELL_AVX2_KERNELS) || defined(VELL_AVX512_KERNELS)
void FenceStreamedStores() noexcept
{
    _mm_sfence();
}
#else
// Named only by the tables this build leaves out.
[[maybe_unused]] void FenceStreamedStores() noexcept {}
#endif

// Null where the build does not hold the set; only then are its kernels
// named.
const TKernels* Avx2Kernels() noexcept
{
    if constexpr (BuildHolds(TKernelSet::Avx2)) {
        // Sixteen rows a stretch, one lane each of a wavefront that runs
        // each row a pixel behind the one above it.
        static constexpr TKernels kernels{TKernelSet::Avx2,
                                          {avx2::MixRow, avx2::StreamedMixRow},
                                          {avx2::TintRow, avx2::StreamedTintRow},
                                          {16, avx2::BlurStretch},
                                          FenceStreamedStores};
        return &kernels;
    } else {
        return nullptr;
    }
}

const TKernels* Avx512Kernels() noexcept
{
    if constexpr (BuildHolds(TKernelSet::Avx512)) {
        // Thirty-two rows a stretch, a 16-bit lane each.
        static constexpr TKernels kernels{TKernelSet::Avx512,
                                          {avx512::MixRow, avx512::StreamedMixRow},
                                          {avx512::TintRow, avx512::StreamedTintRow},
                                          {32, avx512::BlurStretch},
                                          FenceStreamedStores};
        return &kernels;
    } else {
        return nullptr;
    }
}

const TKernelTables<TKernels>& Tables() noexcept
{
    static const TKernelTables<TKernels> tables(portable::Kernels, Avx2Kernels(), Avx512Kernels());
    return tables;
}

} // namespace

std::span<const TKernels* const> AvailableKernels() noexcept
{
    return Tables().Available();
}

const TKernels& ActiveKernels() noexcept
{
    return Tables().Active();
}

void SelectKernels(const TKernels& kernels) noexcept
{
    SelectKernelSet(kernels.Set);
}

} // namespace vell::effects
