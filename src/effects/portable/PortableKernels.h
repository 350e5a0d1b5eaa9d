#pragma once

#include "effects/Kernels.h"

namespace vell::effects::portable {

// The reference kernels, plain loops in memory order; the other sets run
// them on the tails their vectors leave.
void MixRow(const std::uint8_t* A, const std::uint8_t* B, std::uint8_t* Out, std::size_t Count,
            const TMixCorrections& Corrections) noexcept;
void TintRow(const std::uint8_t* A, const std::uint8_t* Tint, std::uint8_t* Out, std::size_t Count,
             const TTintCorrections& Corrections) noexcept;
void BlurStretch(const TBlurStretch& Stretch) noexcept;

extern const TKernels Kernels;

} // namespace vell::effects::portable
