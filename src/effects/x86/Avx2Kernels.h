#pragma once

#include "effects/Kernels.h"

namespace vell::effects::avx2 {

// The kernels for processors with AVX2, built with its flags in files of
// their own; the caller checks the processor first.
void MixRow(const std::uint8_t* A, const std::uint8_t* B, std::uint8_t* Out, std::size_t Count,
            const TMixCorrections& Corrections) noexcept;
void TintRow(const std::uint8_t* A, const std::uint8_t* Tint, std::uint8_t* Out, std::size_t Count,
             const TTintCorrections& Corrections) noexcept;
void StreamedMixRow(const std::uint8_t* A, const std::uint8_t* B, std::uint8_t* Out, std::size_t Count,
                    const TMixCorrections& Corrections) noexcept;
void StreamedTintRow(const std::uint8_t* A, const std::uint8_t* Tint, std::uint8_t* Out, std::size_t Count,
                     const TTintCorrections& Corrections) noexcept;
void BlurStretch(const TBlurStretch& Stretch) noexcept;

} // namespace vell::effects::avx2
