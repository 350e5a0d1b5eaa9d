/*
 * Builds the tint's any-width row kernel for AVX-512, with cached or streamed stores by the
 * function called.
 */
#include "effects/x86/Avx512Kernels.h"
#include "effects/x86/Avx512Vectors.h"
#include "effects/x86/TintKernels.h"

namespace vell::effects::avx512 {

void TintRow(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
             const TTintCorrections& corrections) noexcept
{
    x86::TintRowOf<x86::TAvx512>(a, tint, out, count, corrections, TStores::Cached);
}

void StreamedTintRow(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
                     const TTintCorrections& corrections) noexcept
{
    // Streams only where the corrections fit and the row holds at least six vectors, two blocks of
    // three.
    x86::TintRowOf<x86::TAvx512>(a, tint, out, count, corrections, TStores::Streamed);
}

} // namespace vell::effects::avx512
