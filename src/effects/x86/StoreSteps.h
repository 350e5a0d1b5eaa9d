#pragma once

// How the blend's and the tint's vector loops store a row, written once for
// any vector width V (Avx2Vectors.h, Avx512Vectors.h); included only by the
// files built with V's flags, and of internal linkage, as V is.

#include "effects/Kernels.h"

#include <cstddef>
#include <cstdint>

namespace vell::effects::x86 {
namespace {

// Stores StepAt(i, s), the vector at Out + i + s x V::Bytes, for every whole
// block of Steps vectors of a row of Count bytes, and returns the bytes
// done; the rest is the caller's. A block starts at a multiple of Period
// bytes, so that step s always meets the same places of the row's pixels.
//
// Streamed, the blocks go to memory past the caches: an ordinary store
// reads each line before filling it, which on pictures too large to stay
// in the caches is a third more traffic for the blend and half again for
// the tint. Streamed stores must be aligned, so the first block is stored
// as it is and the blocks from the first aligned start are streamed; both
// are taken before either is stored, so that the overlap is right even
// where Out is one of the inputs.
//
// StepAt is always inlined (GCC's attribute, the only form a lambda takes):
// left a call, a heavy loop reloads its constants at every step and runs an
// eighth slower.
template <class V, int Steps = 1, std::size_t Period = 1, class TStepAt>
[[gnu::always_inline]] inline std::size_t StoreSteps(std::uint8_t* out, std::size_t count, TStores stores,
                                                     TStepAt&& stepAt) noexcept
{
    using TReg = typename V::TReg;
    constexpr std::size_t Bytes = std::size_t{Steps} * V::Bytes;
    // The first aligned start that is a multiple of Period lies within the
    // first block.
    static_assert(Bytes % Period == 0 && Period <= std::size_t{Steps});
    std::size_t i = 0;
    if (stores == TStores::Streamed && count >= 2 * Bytes) {
        std::size_t head = (0 - reinterpret_cast<std::uintptr_t>(out)) & (V::Bytes - 1);
        while (head % Period != 0)
            head += V::Bytes;
        if (head != 0) {
            TReg first[Steps], aligned[Steps];
#pragma GCC unroll 4
            for (int s = 0; s < Steps; ++s) {
                first[s] = stepAt(std::size_t{0}, s);
                aligned[s] = stepAt(head, s);
            }
#pragma GCC unroll 4
            for (int s = 0; s < Steps; ++s)
                V::Store(out + static_cast<std::size_t>(s) * V::Bytes, first[s]);
#pragma GCC unroll 4
            for (int s = 0; s < Steps; ++s)
                V::Stream(out + head + static_cast<std::size_t>(s) * V::Bytes, aligned[s]);
            i = head + Bytes;
        }
        for (; i + Bytes <= count; i += Bytes)
#pragma GCC unroll 4
            for (int s = 0; s < Steps; ++s)
                V::Stream(out + i + static_cast<std::size_t>(s) * V::Bytes, stepAt(i, s));
        return i;
    }
    for (; i + Bytes <= count; i += Bytes)
#pragma GCC unroll 4
        for (int s = 0; s < Steps; ++s)
            V::Store(out + i + static_cast<std::size_t>(s) * V::Bytes, stepAt(i, s));
    return i;
}

} // namespace
} // namespace vell::effects::x86
