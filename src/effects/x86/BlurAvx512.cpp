/*
 * Blurs 1 to 32 rows per call with AVX-512; lanes without rows carry zeros.
 */
#include "effects/x86/Avx512Kernels.h"
#include "effects/x86/Avx512Vectors.h"
#include "effects/x86/BlurWavefront.h"

namespace vell::effects::avx512 {

void BlurStretch(const TBlurStretch& s) noexcept
{
    x86::BlurStretchOf<x86::TAvx512>(s);
}

} // namespace vell::effects::avx512
