#pragma once

// The AVX2 instructions the kernels written for any vector width use, for
// the files built with AVX2's flags alone. Everything here has internal
// linkage, so that no copy built with these flags is shared with a file
// built with others.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vell::effects::x86 {
namespace {

struct TAvx2 {
    using TReg = __m256i;
    // Where a comparison's lanes go to pick between two registers.
    using TMask = __m256i;
    static constexpr int Bytes = 32;

    static TReg Load(const void* p) noexcept { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    static void Store(void* p, TReg v) noexcept { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    // To memory past the caches; P aligned to Bytes.
    static void Stream(void* p, TReg v) noexcept { _mm256_stream_si256(static_cast<__m256i*>(p), v); }
    // The register's bytes of row from At that lie before Limit, 0 for the
    // others, which are not read.
    static TReg LoadPart(const std::uint8_t* row, std::ptrdiff_t at, std::ptrdiff_t limit) noexcept
    {
        alignas(32) std::uint8_t bytes[Bytes] = {};
        const std::ptrdiff_t from = at < 0 ? -at : 0, to = limit - at < Bytes ? limit - at : Bytes;
        if (from < to)
            std::memcpy(bytes + from, row + (at + from), static_cast<std::size_t>(to - from));
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }
    static TReg Zero() noexcept { return _mm256_setzero_si256(); }
    static TReg Set8(int v) noexcept { return _mm256_set1_epi8(static_cast<char>(v)); }
    static TReg Set16(int v) noexcept { return _mm256_set1_epi16(static_cast<short>(v)); }
    // Sixteen bytes in every 128-bit lane.
    static TReg EveryLane(const std::uint8_t* sixteen) noexcept
    {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
    }

    static TReg Sub8(TReg a, TReg b) noexcept { return _mm256_sub_epi8(a, b); }
    static TReg Add16(TReg a, TReg b) noexcept { return _mm256_add_epi16(a, b); }
    static TReg Sub16(TReg a, TReg b) noexcept { return _mm256_sub_epi16(a, b); }
    static TReg SubsU16(TReg a, TReg b) noexcept { return _mm256_subs_epu16(a, b); }
    static TReg AvgU16(TReg a, TReg b) noexcept { return _mm256_avg_epu16(a, b); }
    static TReg MaxU8(TReg a, TReg b) noexcept { return _mm256_max_epu8(a, b); }
    static TReg MulHiU16(TReg a, TReg b) noexcept { return _mm256_mulhi_epu16(a, b); }
    static TReg MulLo16(TReg a, TReg b) noexcept { return _mm256_mullo_epi16(a, b); }
    static TReg MaddUbs(TReg a, TReg b) noexcept { return _mm256_maddubs_epi16(a, b); }
    static TReg And(TReg a, TReg b) noexcept { return _mm256_and_si256(a, b); }
    // ~a & b.
    static TReg AndNot(TReg a, TReg b) noexcept { return _mm256_andnot_si256(a, b); }
    static TReg Or(TReg a, TReg b) noexcept { return _mm256_or_si256(a, b); }
    template <int N>
    static TReg ShiftRight16(TReg v) noexcept { return _mm256_srli_epi16(v, N); }
    template <int N>
    static TReg ShiftLeft16(TReg v) noexcept { return _mm256_slli_epi16(v, N); }
    static TReg ShiftLeft16(TReg v, __m128i n) noexcept { return _mm256_sll_epi16(v, n); }
    static TReg ShiftRightSigned16(TReg v, __m128i n) noexcept { return _mm256_sra_epi16(v, n); }
    static TReg UnpackLow8(TReg a, TReg b) noexcept { return _mm256_unpacklo_epi8(a, b); }
    static TReg UnpackHigh8(TReg a, TReg b) noexcept { return _mm256_unpackhi_epi8(a, b); }
    static TReg PackUnsigned16(TReg a, TReg b) noexcept { return _mm256_packus_epi16(a, b); }
    static TReg Shuffle8(TReg table, TReg index) noexcept { return _mm256_shuffle_epi8(table, index); }

    static TMask EqualMask8(TReg a, TReg b) noexcept { return _mm256_cmpeq_epi8(a, b); }
    // The bytes of v that have the one bit of Bit's byte set.
    static TMask HasBit8(TReg v, TReg bit) noexcept { return _mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit); }
    // v - 1 where the mask is set, v elsewhere.
    static TReg DecrementWhere8(TMask m, TReg v) noexcept { return _mm256_add_epi8(v, m); }
    // The same for 16-bit lanes, and the lanes' own uses of such a mask.
    using TMask16 = __m256i;
    static TMask16 EqualMask16(TReg a, TReg b) noexcept { return _mm256_cmpeq_epi16(a, b); }
    static TMask16 GreaterMask16(TReg a, TReg b) noexcept { return _mm256_cmpgt_epi16(a, b); }
    // v + 1, v - 1 and ~v where the mask is set; v, v and 0 elsewhere.
    static TReg IncrementWhere16(TMask16 m, TReg v) noexcept { return _mm256_sub_epi16(v, m); }
    static TReg DecrementWhere16(TMask16 m, TReg v) noexcept { return _mm256_add_epi16(v, m); }
    static TReg NotWhere16(TMask16 m, TReg v) noexcept { return _mm256_andnot_si256(v, m); }
    // b's lanes where the mask is set, a's elsewhere.
    static TReg Select16(TMask16 m, TReg a, TReg b) noexcept { return _mm256_blendv_epi8(a, b, m); }
    static TMask TopBits8(TReg v) noexcept { return v; }
    // b's bytes where the mask is set, a's elsewhere.
    static TReg Select8(TMask m, TReg a, TReg b) noexcept { return _mm256_blendv_epi8(a, b, m); }

    // Lanes of 128 bits.
    static constexpr int Quarters = 2;
    static TReg UnpackLow16(TReg a, TReg b) noexcept { return _mm256_unpacklo_epi16(a, b); }
    static TReg UnpackHigh16(TReg a, TReg b) noexcept { return _mm256_unpackhi_epi16(a, b); }
    static TReg UnpackLow32(TReg a, TReg b) noexcept { return _mm256_unpacklo_epi32(a, b); }
    static TReg UnpackHigh32(TReg a, TReg b) noexcept { return _mm256_unpackhi_epi32(a, b); }
    static TReg UnpackLow64(TReg a, TReg b) noexcept { return _mm256_unpacklo_epi64(a, b); }
    static TReg UnpackHigh64(TReg a, TReg b) noexcept { return _mm256_unpackhi_epi64(a, b); }
    // Lane j from at[j], sixteen bytes each.
    static TReg FromLanes(const void* const (&at)[Quarters]) noexcept
    {
        const __m128i low = _mm_loadu_si128(static_cast<const __m128i*>(at[0]));
        return _mm256_inserti128_si256(_mm256_castsi128_si256(low), _mm_loadu_si128(static_cast<const __m128i*>(at[1])), 1);
    }
    // to[j] gets lane j of each of from, in from's order.
    static void ToLanes(const TReg (&from)[Quarters], void* const (&to)[Quarters]) noexcept
    {
        _mm256_storeu_si256(static_cast<__m256i*>(to[0]), _mm256_permute2x128_si256(from[0], from[1], 0x20));
        _mm256_storeu_si256(static_cast<__m256i*>(to[1]), _mm256_permute2x128_si256(from[0], from[1], 0x31));
    }
    // The 16-bit lanes one up: lane k gets lane k - 1 of Last, except the
    // first of each 128-bit lane, which gets the last of the lane below in
    // Before, and lane 0, which gets 0.
    static TReg FromLaneBelow(TReg last, TReg before) noexcept
    {
        return _mm256_alignr_epi8(last, _mm256_permute2x128_si256(before, before, 0x08), 14);
    }
};

} // namespace
} // namespace vell::effects::x86
