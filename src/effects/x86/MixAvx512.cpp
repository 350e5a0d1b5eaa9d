/*
 * Builds the blend's any-width row kernel for AVX-512 twice, once storing through the caches and
 * once streaming past them.
 */
#include "effects/x86/Avx512Kernels.h"
#include "effects/x86/Avx512Vectors.h"
#include "effects/x86/MixKernels.h"

namespace vell::effects::avx512 {

void MixRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
            const TMixCorrections& corrections) noexcept
{
    x86::MixRowOf<x86::TAvx512>(a, b, out, count, corrections, TStores::Cached);
}

void StreamedMixRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                    const TMixCorrections& corrections) noexcept
{
    // Streaming needs a row of at least two vectors; a shorter one gets ordinary stores.
    x86::MixRowOf<x86::TAvx512>(a, b, out, count, corrections, TStores::Streamed);
}

} // namespace vell::effects::avx512
