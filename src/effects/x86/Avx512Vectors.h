/*
 * Gives width-independent kernels their 64-byte integer operations, as static functions of a type
 * that holds no state and shares its member names with TAvx2. Comparisons yield mask registers
 * with one bit per lane, which the Where and Select functions consume, so a kernel must not treat
 * a mask as a vector. Unpacking, packing and byte shuffles stay within 128-bit lanes; FromLanes,
 * ToLanes and FromLaneBelow carry data across them.
 */
#pragma once

// The AVX-512 instructions (F and BW) the kernels written for any vector
// width use, for the files built with AVX-512's flags alone. Everything
// here has internal linkage, so that no copy built with these flags is
// shared with a file built with others.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace vell::effects::x86 {
namespace {

struct TAvx512 {
    using TReg = __m512i;
    using TMask = __mmask64;
    static constexpr int Bytes = 64;

    static TReg Load(const void* p) noexcept { return _mm512_loadu_si512(p); }
    static void Store(void* p, TReg v) noexcept { _mm512_storeu_si512(p, v); }
    // To memory past the caches; P aligned to Bytes.
    static void Stream(void* p, TReg v) noexcept { _mm512_stream_si512(static_cast<__m512i*>(p), v); }
    // A masked load, which reads none of the bytes it leaves out.
    static TReg LoadPart(const std::uint8_t* row, std::ptrdiff_t at, std::ptrdiff_t limit) noexcept
    {
        const std::ptrdiff_t from = at < 0 ? -at : 0, to = limit - at < Bytes ? limit - at : Bytes;
        // Also keeps the shifts below in range: past this test count is 1 to 64 and from at most
        // 63.
        if (from >= to)
            return Zero();
        const std::uint64_t count = static_cast<std::uint64_t>(to - from);
        // With at = -3 and limit = 10, from is 3, to is 13 and the mask 0x1FF8, so bytes 3 to 12
        // receive row[0] to row[9]. A full count is handled apart because shifting a 64-bit value
        // by 64 is undefined.
        const __mmask64 mask = (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << from;
        // The sum is made on integers since at may be negative, and a pointer before the row's
        // start may not be formed by pointer arithmetic.
        const auto address = reinterpret_cast<std::uintptr_t>(row) + static_cast<std::uintptr_t>(at);
        return _mm512_maskz_loadu_epi8(mask, reinterpret_cast<const void*>(address));
    }
    static TReg Zero() noexcept { return _mm512_setzero_si512(); }
    static TReg Set8(int v) noexcept { return _mm512_set1_epi8(static_cast<char>(v)); }
    static TReg Set16(int v) noexcept { return _mm512_set1_epi16(static_cast<short>(v)); }
    static TReg EveryLane(const std::uint8_t* sixteen) noexcept
    {
        // Shuffle8 looks up within each 128-bit lane, so a sixteen-byte table has to be present in
        // all four.
        return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
    }

    static TReg Sub8(TReg a, TReg b) noexcept { return _mm512_sub_epi8(a, b); }
    static TReg Add16(TReg a, TReg b) noexcept { return _mm512_add_epi16(a, b); }
    static TReg Sub16(TReg a, TReg b) noexcept { return _mm512_sub_epi16(a, b); }
    // Stops at 0 instead of wrapping.
    static TReg SubsU16(TReg a, TReg b) noexcept { return _mm512_subs_epu16(a, b); }
    // Rounds up: (a + b + 1) >> 1, without losing the carry.
    static TReg AvgU16(TReg a, TReg b) noexcept { return _mm512_avg_epu16(a, b); }
    static TReg MaxU8(TReg a, TReg b) noexcept { return _mm512_max_epu8(a, b); }
    static TReg MulHiU16(TReg a, TReg b) noexcept { return _mm512_mulhi_epu16(a, b); }
    static TReg MulLo16(TReg a, TReg b) noexcept { return _mm512_mullo_epi16(a, b); }
    // Takes a's bytes as unsigned and b's as signed; the sums of neighbouring products saturate to
    // signed 16 bits.
    static TReg MaddUbs(TReg a, TReg b) noexcept { return _mm512_maddubs_epi16(a, b); }
    static TReg And(TReg a, TReg b) noexcept { return _mm512_and_si512(a, b); }
    // The first operand is the inverted one: ~a & b.
    static TReg AndNot(TReg a, TReg b) noexcept { return _mm512_andnot_si512(a, b); }
    static TReg Or(TReg a, TReg b) noexcept { return _mm512_or_si512(a, b); }
    template <int N>
    static TReg ShiftRight16(TReg v) noexcept { return _mm512_srli_epi16(v, N); }
    template <int N>
    static TReg ShiftLeft16(TReg v) noexcept { return _mm512_slli_epi16(v, N); }
    static TReg ShiftLeft16(TReg v, __m128i n) noexcept { return _mm512_sll_epi16(v, n); }
    // Copies of the sign bit come in from above, and one count, the low 64 bits of n, serves every
    // lane.
    static TReg ShiftRightSigned16(TReg v, __m128i n) noexcept { return _mm512_sra_epi16(v, n); }
    static TReg UnpackLow8(TReg a, TReg b) noexcept { return _mm512_unpacklo_epi8(a, b); }
    static TReg UnpackHigh8(TReg a, TReg b) noexcept { return _mm512_unpackhi_epi8(a, b); }
    // Reads the lanes as signed and clamps them to 0..255. Each 128-bit lane takes eight bytes
    // from a, then eight from b, which puts the halves made by UnpackLow8 and UnpackHigh8 back in
    // order.
    static TReg PackUnsigned16(TReg a, TReg b) noexcept { return _mm512_packus_epi16(a, b); }
    // An index byte with its top bit set yields 0; otherwise its low four bits choose.
    static TReg Shuffle8(TReg table, TReg index) noexcept { return _mm512_shuffle_epi8(table, index); }

    static TMask EqualMask8(TReg a, TReg b) noexcept { return _mm512_cmpeq_epi8_mask(a, b); }
    // True for any shared bit, so it agrees with TAvx2's comparison only while each byte of bit
    // has exactly one bit set.
    static TMask HasBit8(TReg v, TReg bit) noexcept { return _mm512_test_epi8_mask(v, bit); }
    static TReg DecrementWhere8(TMask m, TReg v) noexcept { return _mm512_mask_add_epi8(v, m, v, _mm512_set1_epi8(-1)); }
    using TMask16 = __mmask32;
    static TMask16 EqualMask16(TReg a, TReg b) noexcept { return _mm512_cmpeq_epi16_mask(a, b); }
    // A signed comparison: lanes from 0x8000 up count as negative.
    static TMask16 GreaterMask16(TReg a, TReg b) noexcept { return _mm512_cmpgt_epi16_mask(a, b); }
    static TReg IncrementWhere16(TMask16 m, TReg v) noexcept { return _mm512_mask_sub_epi16(v, m, v, _mm512_set1_epi16(-1)); }
    static TReg DecrementWhere16(TMask16 m, TReg v) noexcept { return _mm512_mask_add_epi16(v, m, v, _mm512_set1_epi16(-1)); }
    // -1 - v is ~v.
    static TReg NotWhere16(TMask16 m, TReg v) noexcept { return _mm512_maskz_sub_epi16(m, _mm512_set1_epi16(-1), v); }
    static TReg Select16(TMask16 m, TReg a, TReg b) noexcept { return _mm512_mask_blend_epi16(m, a, b); }
    // Gathers the top bits into a mask, where TAvx2 can pass the vector on unchanged because its
    // byte blend looks only at those bits.
    static TMask TopBits8(TReg v) noexcept { return _mm512_movepi8_mask(v); }
    static TReg Select8(TMask m, TReg a, TReg b) noexcept { return _mm512_mask_blend_epi8(m, a, b); }

    static constexpr int Quarters = 4;
    static TReg UnpackLow16(TReg a, TReg b) noexcept { return _mm512_unpacklo_epi16(a, b); }
    static TReg UnpackHigh16(TReg a, TReg b) noexcept { return _mm512_unpackhi_epi16(a, b); }
    static TReg UnpackLow32(TReg a, TReg b) noexcept { return _mm512_unpacklo_epi32(a, b); }
    static TReg UnpackHigh32(TReg a, TReg b) noexcept { return _mm512_unpackhi_epi32(a, b); }
    static TReg UnpackLow64(TReg a, TReg b) noexcept { return _mm512_unpacklo_epi64(a, b); }
    static TReg UnpackHigh64(TReg a, TReg b) noexcept { return _mm512_unpackhi_epi64(a, b); }
    static TReg FromLanes(const void* const (&at)[Quarters]) noexcept
    {
        const auto lane = [&](int j) { return _mm_loadu_si128(static_cast<const __m128i*>(at[j])); };
        const __m256i low = _mm256_inserti128_si256(_mm256_castsi128_si256(lane(0)), lane(1), 1);
        const __m256i high = _mm256_inserti128_si256(_mm256_castsi128_si256(lane(2)), lane(3), 1);
        // The cast leaves the upper half undefined until this insertion fills it.
        return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    }
    // A transpose of four by four 128-bit lanes.
    static void ToLanes(const TReg (&from)[Quarters], void* const (&to)[Quarters]) noexcept
    {
        // 0x44 takes lanes 0 and 1 of both operands, 0xEE lanes 2 and 3.
        const __m512i t0 = _mm512_shuffle_i64x2(from[0], from[1], 0x44), t1 = _mm512_shuffle_i64x2(from[0], from[1], 0xEE);
        const __m512i t2 = _mm512_shuffle_i64x2(from[2], from[3], 0x44), t3 = _mm512_shuffle_i64x2(from[2], from[3], 0xEE);
        // 0x88 takes lanes 0 and 2 of both operands, so to[0] gets lane 0 of from[0] to from[3];
        // 0xDD takes lanes 1 and 3.
        _mm512_storeu_si512(to[0], _mm512_shuffle_i64x2(t0, t2, 0x88));
        _mm512_storeu_si512(to[1], _mm512_shuffle_i64x2(t0, t2, 0xDD));
        _mm512_storeu_si512(to[2], _mm512_shuffle_i64x2(t1, t3, 0x88));
        _mm512_storeu_si512(to[3], _mm512_shuffle_i64x2(t1, t3, 0xDD));
    }
    static TReg FromLaneBelow(TReg last, TReg before) noexcept
    {
        // The inner step moves before up by one 128-bit lane with zeros entering below; the outer
        // one then puts the top two bytes of each moved lane under last's lower fourteen. Thus
        // 16-bit lane 8 gets lane 7 of before, and lane 9 gets lane 8 of last.
        return _mm512_alignr_epi8(last, _mm512_alignr_epi64(before, _mm512_setzero_si512(), 6), 14);
    }
};

} // namespace
} // namespace vell::effects::x86
