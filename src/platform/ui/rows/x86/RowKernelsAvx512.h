#pragma once

#include "platform/ui/rows/RowKernels.h"

namespace vell::avx512 {

// The row kernels for processors with AVX-512 (F, BW, VL), built with its
// flags in a file of their own; the caller checks the processor first.
void Sample(const std::uint8_t* row, std::size_t rowBytes, const std::int32_t* columns, std::size_t count,
            std::uint32_t* out) noexcept;
void Convert(const std::uint8_t* row, std::size_t count, std::uint32_t* out) noexcept;
void Fill(std::uint32_t pixel, std::size_t count, std::uint32_t* out) noexcept;

} // namespace vell::avx512
