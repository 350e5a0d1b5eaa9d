/*
 * Blurs 1 to 16 rows per call, one per 16-bit AVX2 lane.
 */
#include "effects/x86/Avx2Kernels.h"
#include "effects/x86/Avx2Vectors.h"
#include "effects/x86/BlurWavefront.h"

namespace vell::effects::avx2 {

void BlurStretch(const TBlurStretch& s) noexcept
{
    x86::BlurStretchOf<x86::TAvx2>(s);
}

} // namespace vell::effects::avx2
