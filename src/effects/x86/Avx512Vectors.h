#pragma once

// The AVX-512 instructions (F and BW) the kernels written for any vector
// width use, for the files built with AVX-512's flags alone. Everything
// here has internal linkage, so that no copy built with these flags is
// shared with a file built with others.

#include <immintrin.h>

#include <cstdint>

namespace vell::effects::x86 {
namespace {

struct TAvx512 {
    using TReg = __m512i;
    using TMask = __mmask64;
    static constexpr int Bytes = 64;

    static TReg Load(const void* p) noexcept { return _mm512_loadu_si512(p); }
    static void Store(void* p, TReg v) noexcept { _mm512_storeu_si512(p, v); }
    static TReg Zero() noexcept { return _mm512_setzero_si512(); }
    static TReg Set8(int v) noexcept { return _mm512_set1_epi8(static_cast<char>(v)); }
    static TReg Set16(int v) noexcept { return _mm512_set1_epi16(static_cast<short>(v)); }
    static TReg EveryLane(const std::uint8_t* sixteen) noexcept
    {
        return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
    }

    static TReg Add8(TReg a, TReg b) noexcept { return _mm512_add_epi8(a, b); }
    static TReg Sub8(TReg a, TReg b) noexcept { return _mm512_sub_epi8(a, b); }
    static TReg Add16(TReg a, TReg b) noexcept { return _mm512_add_epi16(a, b); }
    static TReg Sub16(TReg a, TReg b) noexcept { return _mm512_sub_epi16(a, b); }
    static TReg SubsU16(TReg a, TReg b) noexcept { return _mm512_subs_epu16(a, b); }
    static TReg AvgU16(TReg a, TReg b) noexcept { return _mm512_avg_epu16(a, b); }
    static TReg MaxU8(TReg a, TReg b) noexcept { return _mm512_max_epu8(a, b); }
    static TReg MulHiU16(TReg a, TReg b) noexcept { return _mm512_mulhi_epu16(a, b); }
    static TReg MulLo16(TReg a, TReg b) noexcept { return _mm512_mullo_epi16(a, b); }
    static TReg MaddUbs(TReg a, TReg b) noexcept { return _mm512_maddubs_epi16(a, b); }
    static TReg And(TReg a, TReg b) noexcept { return _mm512_and_si512(a, b); }
    static TReg AndNot(TReg a, TReg b) noexcept { return _mm512_andnot_si512(a, b); }
    static TReg Or(TReg a, TReg b) noexcept { return _mm512_or_si512(a, b); }
    template <int N>
    static TReg ShiftRight16(TReg v) noexcept { return _mm512_srli_epi16(v, N); }
    template <int N>
    static TReg ShiftLeft16(TReg v) noexcept { return _mm512_slli_epi16(v, N); }
    static TReg ShiftLeft16(TReg v, __m128i n) noexcept { return _mm512_sll_epi16(v, n); }
    static TReg ShiftRightSigned16(TReg v, __m128i n) noexcept { return _mm512_sra_epi16(v, n); }
    static TReg UnpackLow8(TReg a, TReg b) noexcept { return _mm512_unpacklo_epi8(a, b); }
    static TReg UnpackHigh8(TReg a, TReg b) noexcept { return _mm512_unpackhi_epi8(a, b); }
    static TReg PackUnsigned16(TReg a, TReg b) noexcept { return _mm512_packus_epi16(a, b); }
    static TReg PackSigned16(TReg a, TReg b) noexcept { return _mm512_packs_epi16(a, b); }
    static TReg Shuffle8(TReg table, TReg index) noexcept { return _mm512_shuffle_epi8(table, index); }

    static TReg Equal8(TReg a, TReg b) noexcept { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
    static TReg Equal16(TReg a, TReg b) noexcept { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
    static TReg Greater16(TReg a, TReg b) noexcept { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }

    static TMask EqualMask8(TReg a, TReg b) noexcept { return _mm512_cmpeq_epi8_mask(a, b); }
    static TMask TopBits8(TReg v) noexcept { return _mm512_movepi8_mask(v); }
    static TReg Select8(TMask m, TReg a, TReg b) noexcept { return _mm512_mask_blend_epi8(m, a, b); }
};

} // namespace
} // namespace vell::effects::x86
