/*
 * Mixes two byte rows by percentage in integer arithmetic that reproduces the extended-precision
 * result. An output byte is floor((a x P + b x (100 - P)) / 100), less one for the pairs whose
 * extended sum stops just short of a whole number. Those pairs are worked out once per position
 * and kept as a bit table, which the caller gets from MixCorrectionsAt and hands to MixBytes or
 * FadeBytes. These two run either a portable loop or an AVX2 loop over 32-byte blocks, and the
 * AVX2 loops leave their last bytes to the portable one.
 */
#include "effects/ChannelMix.h"

#include "effects/Extended.h"

#include <memory>
#include <mutex>

#ifdef VELL_HAVE_AVX2_PATH
#include <immintrin.h>
#endif

namespace vell::effects {

namespace {

// Positions run from 0 to 100 inclusive, with one table slot for each.
constexpr std::int32_t PositionCount = 101;

// floor(X / 100) for X <= 25500 as (X x 41944) >> 22.
constexpr std::uint32_t QuotientMultiplier = 41944;
constexpr int QuotientShift = 22;

// Takes any count, zero included. It also finishes the rows of both AVX2 loops, so its rounding
// must match theirs exactly.
void MixPortable(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                 const TMixCorrections& corrections) noexcept
{
    const std::uint32_t p = static_cast<std::uint32_t>(corrections.Position());
    const std::uint32_t q = 100u - p;
    for (std::size_t i = 0; i < count; ++i) {
        // A hundred times the exact mix, at most 255 x 100 = 25500, so the multiplication on the
        // next line stays within 32 bits.
        const std::uint32_t x = a[i] * p + b[i] * q;
        std::uint32_t v = (x * QuotientMultiplier) >> QuotientShift;
        // Only a whole quotient can come out lower, so the table is asked just then. At position
        // 10, a = 10 and b = 0 give x = 100 and v = 1, but the extended sum stops just below 1 and
        // truncates to 0, so v drops to 0. The table holds no bit for x = 0, so v cannot wrap.
        if (x == v * 100u && corrections.Lower(a[i], b[i]))
            --v;
        out[i] = static_cast<std::uint8_t>(v);
    }
}

#ifdef VELL_HAVE_AVX2_PATH
// For eight 16-bit bit indices: -1 where the bit is set, else 0, in 32 bits.
__attribute__((target("avx2"))) inline __m256i LowerBits8(__m128i index16, const std::uint32_t* bits) noexcept
{
    // The widening must be unsigned, since indices with b >= 128 have bit 15 set. For a = 200, b =
    // 130 the index is 33480: word 1046, bit 8.
    const __m256i index = _mm256_cvtepu16_epi32(index16);
    const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(bits), _mm256_srli_epi32(index, 5), 4);
    const __m256i bit = _mm256_and_si256(_mm256_srlv_epi32(word, _mm256_and_si256(index, _mm256_set1_epi32(31))),
                                         _mm256_set1_epi32(1));
    // Zero minus the bit makes 1 an all-ones mask, which the signed packs in LowerBits keeps as
    // -1.
    return _mm256_sub_epi32(_mm256_setzero_si256(), bit);
}

// The same for sixteen indices, as 16-bit masks in the order given.
__attribute__((target("avx2"))) inline __m256i LowerBits(__m256i indices, const std::uint32_t* bits) noexcept
{
    const __m256i low = LowerBits8(_mm256_castsi256_si128(indices), bits);
    const __m256i high = LowerBits8(_mm256_extracti128_si256(indices, 1), bits);
    // packs works within 128-bit halves: put the lanes back in order.
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

__attribute__((target("avx2"))) void MixAvx2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out,
                                             std::size_t count, const TMixCorrections& corrections) noexcept
{
    const int p = corrections.Position();
    // Byte pairs (a, b) times (P, 100 - P) in one multiply-add; X <= 25500
    // cannot saturate.
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p));
    // 41944 exceeds a signed short, but the unsigned high multiply reads the same 16 bits as
    // 41944. It drops 16 bits of the product and the later shift drops the other 6.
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
        // Interleaving puts a in the low byte of each pair, where it meets P, and b in the high
        // byte. Unpack and pack both work within 128-bit halves, so packing qLo with qHi restores
        // the byte order without a permute.
        const __m256i xLo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
        const __m256i xHi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
        const __m256i qLo = _mm256_srli_epi16(_mm256_mulhi_epu16(xLo, multiplier), QuotientShift - 16);
        const __m256i qHi = _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, multiplier), QuotientShift - 16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(qLo, qHi));
        if (!correct)
            continue;
        // A sum is whole when its quotient times 100 gives it back. That product is at most 25500,
        // so its low 16 bits are all of it.
        const __m256i wholeLo = _mm256_cmpeq_epi16(xLo, _mm256_mullo_epi16(qLo, hundred));
        const __m256i wholeHi = _mm256_cmpeq_epi16(xHi, _mm256_mullo_epi16(qHi, hundred));
        const __m256i whole = _mm256_packs_epi16(wholeLo, wholeHi);
        if (dense) {
            // With no whole sum in the block there is nothing to lower, and the gathers are
            // skipped.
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
            // The lowest set bit gives the byte's place in the block. Since a and b are read again
            // here, after out was stored, out must not overlap them.
            const std::size_t j = i + static_cast<std::size_t>(__builtin_ctz(bits));
            out[j] = static_cast<std::uint8_t>(out[j] - (corrections.Lower(a[j], b[j]) ? 1 : 0));
        }
    }
    MixPortable(a + i, b + i, out + i, count - i, corrections);
}

__attribute__((target("avx2"))) inline __m256i BothHalves(const std::uint8_t* sixteen) noexcept
{
    // The byte shuffle looks up within each 128-bit half separately, so both halves need the same
    // sixteen bytes.
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
}

// Out = mix(A, Tint) where Tint holds 200 and 255 only. The values of a that
// come out one lower are kept as a 256-bit set per tint value, looked up
// with byte shuffles.
__attribute__((target("avx2"))) void FadeAvx2(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out,
                                              std::size_t count, const TMixCorrections& corrections) noexcept
{
    // Bit v & 7 of byte v >> 3 stands for the value v of a. For v = 200 that is bit 0 of byte 25.
    alignas(32) std::uint8_t lowerWith200[32] = {}, lowerWith255[32] = {};
    bool any = false;
    for (unsigned v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        if (corrections.Lower(value, 200)) {
            lowerWith200[v >> 3] = static_cast<std::uint8_t>(lowerWith200[v >> 3] | (1u << (v & 7u)));
            any = true;
        }
        if (corrections.Lower(value, 255)) {
            lowerWith255[v >> 3] = static_cast<std::uint8_t>(lowerWith255[v >> 3] | (1u << (v & 7u)));
            any = true;
        }
    }
    const int p = corrections.Position();
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(QuotientMultiplier));
    const __m256i set200Low = BothHalves(lowerWith200), set200High = BothHalves(lowerWith200 + 16);
    const __m256i set255Low = BothHalves(lowerWith255), set255High = BothHalves(lowerWith255 + 16);
    // Turns a bit number 0..7 into its mask; -128 is the byte with only bit 7 set.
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
            // A shuffle reaches only 16 bytes, so bit 4 of the index picks the half of the set and
            // the low four bits the byte in it. For a = 200, index 25 means byte 9 of the high
            // half.
            const __m256i inHigh = _mm256_cmpeq_epi8(_mm256_and_si256(byteIndex, sixteen), sixteen);
            const __m256i low4 = _mm256_and_si256(byteIndex, fifteen);
            const __m256i from200 = _mm256_blendv_epi8(_mm256_shuffle_epi8(set200Low, low4), _mm256_shuffle_epi8(set200High, low4), inHigh);
            const __m256i from255 = _mm256_blendv_epi8(_mm256_shuffle_epi8(set255Low, low4), _mm256_shuffle_epi8(set255High, low4), inHigh);
            // Any tint other than 255 takes the set for 200, which is why the row may hold only
            // these two values.
            const __m256i setByte = _mm256_blendv_epi8(from200, from255, _mm256_cmpeq_epi8(vt, full));
            const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(va, seven));
            // -1 where the bit is set: subtracts one.
            const __m256i lower = _mm256_cmpeq_epi8(_mm256_and_si256(setByte, bit), bit);
            q = _mm256_add_epi8(q, lower);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), q);
    }
    MixPortable(a + i, tint + i, out + i, count - i, corrections);
}
#endif

} // namespace

TMixCorrections::TMixCorrections(std::int32_t position) : FPosition(position)
{
    using namespace extended;
    // Both weights are rounded before use, as in Mix. At position 100 the product rounds to
    // exactly 1, so no pair is lowered there.
    const TExtended w1 = Multiply(FromInteger(static_cast<std::uint64_t>(position)), Hundredth);
    const TExtended w2 = Multiply(FromInteger(static_cast<std::uint64_t>(100 - position)), Hundredth);
    std::array<TExtended, 256> t1{}, t2{};
    for (unsigned v = 0; v < 256; ++v) {
        // The 512 rounded products are made once, leaving one addition for each of the 65536
        // pairs.
        t1[v] = Multiply(FromInteger(v), w1);
        t2[v] = Multiply(FromInteger(v), w2);
    }
    const auto p = static_cast<unsigned>(position);
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned x = a * p + b * (100u - p);
            // A sum that is not whole lies at least 0.01 from the next whole number, far more than
            // the rounding error, so its truncation already agrees.
            if (x % 100u != 0 || Truncate(Add(t1[a], t2[b])) == x / 100u)
                continue;
            // This layout equals the 16-bit lane formed by interleaving a and b, which lets
            // MixAvx2 use the lanes as indices directly.
            const unsigned index = (b << 8) | a;
            FBits[index >> 5] |= 1u << (index & 31u);
            FAny = true;
        }
}

const TMixCorrections& MixCorrectionsAt(std::int32_t position)
{
    // Each position has its own flag, so building one table does not hold up callers that want
    // another. The tables are kept once built, so returned references stay valid while the program
    // runs.
    static std::array<std::once_flag, PositionCount> once;
    static std::array<std::unique_ptr<TMixCorrections>, PositionCount> tables;
    // Positions outside the range are clamped: -5 uses table 0 and 150 uses table 100.
    const auto index = static_cast<std::size_t>(position < 0 ? 0 : position > 100 ? 100 : position);
    std::call_once(once[index], [index] { tables[index] = std::make_unique<TMixCorrections>(static_cast<std::int32_t>(index)); });
    return *tables[index];
}

void MixBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
              const TMixCorrections& corrections, TPath path) noexcept
{
#ifdef VELL_HAVE_AVX2_PATH
    // The path is taken as given, so Avx2 may be passed only where the processor supports it.
    if (path == TPath::Avx2) {
        MixAvx2(a, b, out, count, corrections);
        return;
    }
#endif
    (void)path;
    MixPortable(a, b, out, count, corrections);
}

void FadeBytes(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
               const TMixCorrections& corrections, TPath path) noexcept
{
#ifdef VELL_HAVE_AVX2_PATH
    // The AVX2 path accepts only 200 and 255 in tint, while the portable loop below takes any
    // value.
    if (path == TPath::Avx2) {
        FadeAvx2(a, tint, out, count, corrections);
        return;
    }
#endif
    (void)path;
    MixPortable(a, tint, out, count, corrections);
}

} // namespace vell::effects
