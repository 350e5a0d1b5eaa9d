#include "effects/MixCorrections.h"
#include "effects/portable/PortableKernels.h"
#include "effects/x86/Avx2Kernels.h"

#include <immintrin.h>

namespace vell::effects::avx2 {

namespace {

// floor(X / 100) for X <= 25500 as (X x 41944) >> 22.
constexpr std::uint32_t QuotientMultiplier = 41944;
constexpr int QuotientShift = 22;

// For eight 16-bit bit indices: -1 where the bit is set, else 0, in 32 bits.
inline __m256i LowerBits8(__m128i index16, const std::uint32_t* bits) noexcept
{
    const __m256i index = _mm256_cvtepu16_epi32(index16);
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(bits), _mm256_srli_epi32(index, 5), 4);
    const __m256i bit = _mm256_and_si256(_mm256_srlv_epi32(word, _mm256_and_si256(index, _mm256_set1_epi32(31))),
                                         _mm256_set1_epi32(1));
    return _mm256_sub_epi32(_mm256_setzero_si256(), bit);
}

// The same for sixteen indices, as 16-bit masks in the order given.
inline __m256i LowerBits(__m256i indices, const std::uint32_t* bits) noexcept
{
    const __m256i low = LowerBits8(_mm256_castsi256_si128(indices), bits);
    const __m256i high = LowerBits8(_mm256_extracti128_si256(indices, 1), bits);
    // packs works within 128-bit halves: put the lanes back in order.
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

// One pair's bit, read here rather than through the class's inline lookup
// so that no copy of it is built with this file's flags.
inline bool LowerAt(const std::uint32_t* bits, std::uint8_t a, std::uint8_t b) noexcept
{
    const unsigned index = (unsigned{b} << 8) | a;
    return ((bits[index >> 5] >> (index & 31u)) & 1u) != 0;
}

inline __m256i BothHalves(const std::uint8_t* sixteen) noexcept
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
}

} // namespace

void MixRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
            const TMixCorrections& corrections) noexcept
{
    const int p = corrections.Position();
    // Byte pairs (a, b) times (P, 100 - P) in one multiply-add; X <= 25500
    // cannot saturate.
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(QuotientMultiplier));
    const __m256i hundred = _mm256_set1_epi16(100);
    const bool correct = corrections.Any();
    // Where P shares a factor of 10 with 100, a tenth or more of all sums are
    // whole and a gather beats looking lanes up one at a time.
    const bool dense = p % 10 == 0;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i xLo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
        const __m256i xHi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
        const __m256i qLo = _mm256_srli_epi16(_mm256_mulhi_epu16(xLo, multiplier), QuotientShift - 16);
        const __m256i qHi = _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, multiplier), QuotientShift - 16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(qLo, qHi));
        if (!correct)
            continue;
        const __m256i wholeLo = _mm256_cmpeq_epi16(xLo, _mm256_mullo_epi16(qLo, hundred));
        const __m256i wholeHi = _mm256_cmpeq_epi16(xHi, _mm256_mullo_epi16(qHi, hundred));
        const __m256i whole = _mm256_packs_epi16(wholeLo, wholeHi);
        if (dense) {
            if (_mm256_testz_si256(whole, whole))
                continue;
            // Look all the pairs up at once; each 16-bit lane of the
            // interleaved bytes is the pair's bit index.
            const __m256i lower = _mm256_packs_epi16(LowerBits(_mm256_unpacklo_epi8(va, vb), corrections.Bits()),
                                                     LowerBits(_mm256_unpackhi_epi8(va, vb), corrections.Bits()));
            // Both masks are 0 or -1 a byte: adding their conjunction subtracts one.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                _mm256_add_epi8(_mm256_packus_epi16(qLo, qHi), _mm256_and_si256(whole, lower)));
            continue;
        }
        // Few lanes are whole: look those up one by one.
        for (auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(whole)); bits != 0; bits &= bits - 1) {
            const std::size_t j = i + static_cast<std::size_t>(__builtin_ctz(bits));
            out[j] = static_cast<std::uint8_t>(out[j] - (LowerAt(corrections.Bits(), a[j], b[j]) ? 1 : 0));
        }
    }
    portable::MixRow(a + i, b + i, out + i, count - i, corrections);
}

// Out = mix(A, Tint) where Tint holds 200 and 255 only: the values of a that
// come out one lower are looked up in the position's two 256-bit sets with
// byte shuffles.
void TintRow(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
             const TTintCorrections& corrections) noexcept
{
    const int p = corrections.Mix.Position();
    const bool any = corrections.Any;
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(QuotientMultiplier));
    const std::uint8_t* const with200 = corrections.LowerWith200.data();
    const std::uint8_t* const with255 = corrections.LowerWith255.data();
    const __m256i set200Low = BothHalves(with200), set200High = BothHalves(with200 + 16);
    const __m256i set255Low = BothHalves(with255), set255High = BothHalves(with255 + 16);
    const __m256i bitOf = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                                           32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i seven = _mm256_set1_epi8(7), fifteen = _mm256_set1_epi8(15), sixteen = _mm256_set1_epi8(16);
    const __m256i full = _mm256_set1_epi8(-1);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tint + i));
        const __m256i xLo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vt), weights);
        const __m256i xHi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vt), weights);
        const __m256i qLo = _mm256_srli_epi16(_mm256_mulhi_epu16(xLo, multiplier), QuotientShift - 16);
        const __m256i qHi = _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, multiplier), QuotientShift - 16);
        __m256i q = _mm256_packus_epi16(qLo, qHi);
        if (any) {
            // Byte a >> 3 of the set for this lane's tint value, then bit a & 7.
            const __m256i byteIndex = _mm256_and_si256(_mm256_srli_epi16(va, 3), _mm256_set1_epi8(31));
            const __m256i inHigh = _mm256_cmpeq_epi8(_mm256_and_si256(byteIndex, sixteen), sixteen);
            const __m256i low4 = _mm256_and_si256(byteIndex, fifteen);
            const __m256i from200 = _mm256_blendv_epi8(_mm256_shuffle_epi8(set200Low, low4), _mm256_shuffle_epi8(set200High, low4), inHigh);
            const __m256i from255 = _mm256_blendv_epi8(_mm256_shuffle_epi8(set255Low, low4), _mm256_shuffle_epi8(set255High, low4), inHigh);
            const __m256i setByte = _mm256_blendv_epi8(from200, from255, _mm256_cmpeq_epi8(vt, full));
            const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(va, seven));
            // -1 where the bit is set: subtracts one.
            const __m256i lower = _mm256_cmpeq_epi8(_mm256_and_si256(setByte, bit), bit);
            q = _mm256_add_epi8(q, lower);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), q);
    }
    portable::TintRow(a + i, tint + i, out + i, count - i, corrections);
}

} // namespace vell::effects::avx2
