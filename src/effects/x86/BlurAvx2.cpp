#include "effects/x86/Avx2Kernels.h"

#include <immintrin.h>

#include <cstring>

namespace vell::effects::avx2 {

namespace {

// floor(s / 5) for s <= 1275 as (s x 13108) >> 16.
constexpr short FifthMultiplier = 13108;

// The stretch's rows run as a wavefront, one 16-bit lane each: in step t,
// lane k computes its row's pixel t - Skew(k). Its left sample is then its
// own last result and its above sample that of lane k - 1 one step before,
// or two steps before across the middle of the register, which keeps the
// cross-half move off the chain.
constexpr std::size_t Lanes = 16;
static_assert(Lanes == MaxBlurRowsAtOnce);

constexpr std::size_t Skew(std::size_t lane)
{
    return lane < Lanes / 2 ? lane : lane + 1;
}

// Pixels a stretch holds at most: its sums and results stay in the
// first-level cache.
constexpr std::size_t MaxStretch = 256;

// A row's sums and results lie in skewed order, row k's first channel at
// position 3 x Skew(k). Positions go in groups of 32, each even positions
// first and odd ones after, since that is the order in which bytes widen
// to 16 bits without a shuffle; a block is three groups, 32 steps.
constexpr std::size_t GroupSize = 32;
constexpr std::size_t StepsPerBlock = 32;
constexpr std::size_t GroupsPerBlock = 3;
constexpr std::size_t ValuesPerBlock = GroupSize * GroupsPerBlock;
constexpr std::size_t MaxBlocks = (MaxStretch + Skew(Lanes - 1) + StepsPerBlock - 1) / StepsPerBlock;
constexpr std::size_t SkewedValues = MaxBlocks * ValuesPerBlock;

// Where position p lies within its group's storage.
constexpr std::size_t Slot(std::size_t p)
{
    return p / GroupSize * GroupSize + p % 2 * (GroupSize / 2) + p % GroupSize / 2;
}

// Per-byte masks of the channels that take a sample from Work, repeating
// every pixel (blue, green, red); loaded at byte i % 3 they line up with
// byte i of a row.
struct TSourcePattern {
    alignas(32) std::uint8_t Centre[64];
    alignas(32) std::uint8_t Right[64];
    alignas(32) std::uint8_t Above[64];
};

constexpr TSourcePattern MakePattern()
{
    constexpr bool centre[3] = {false, true, true};
    constexpr bool right[3] = {true, true, false};
    constexpr bool above[3] = {true, false, true};
    TSourcePattern p{};
    for (int i = 0; i < 64; ++i) {
        p.Centre[i] = centre[i % 3] ? 0xFF : 0;
        p.Right[i] = right[i % 3] ? 0xFF : 0;
        p.Above[i] = above[i % 3] ? 0xFF : 0;
    }
    return p;
}

constexpr TSourcePattern Pattern = MakePattern();

// Bytes ahead of the sums that the rows are fetched: sixteen rows and more
// read side by side are more streams than the processor follows alone.
constexpr std::size_t PrefetchAhead = 384;

inline __m256i Load(const std::uint8_t* p) noexcept
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The sum of one channel byte's samples that do not chain: centre, right,
// below, and above where it comes from Landscape, or from Work in the
// stretch's first row.
inline std::uint16_t FixedSum(const TBlurRows& r, std::size_t i, bool withWorkAbove) noexcept
{
    const std::size_t c = i % 3;
    const unsigned centre = Pattern.Centre[c] ? r.Work[i] : r.Land[i];
    const unsigned right = Pattern.Right[c] ? r.Work[i + 3] : r.Land[i + 3];
    const unsigned above = Pattern.Above[c] ? (withWorkAbove ? r.WorkAbove[i] : 0u) : r.LandAbove[i];
    return static_cast<std::uint16_t>(centre + right + above + r.LandBelow[i]);
}

// A row's fixed sums for pixels FromX..ToX - 1 at their skewed positions,
// over Used positions. Positions outside the pixels hold whatever is at
// hand: their lanes are waiting or done, and no result of theirs is kept.
// Loads keep inside the row, and in the row above, which another thread
// may be writing, inside the pixels.
void SumFixedSamples(const TBlurRows& r, const TBlurStretch& s, std::size_t skew, bool withWorkAbove, std::size_t used,
                     std::uint16_t* sums) noexcept
{
    const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(s.FromX * 3), end = static_cast<std::ptrdiff_t>(s.ToX * 3);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>((s.LastX + 2) * 3);
    const std::ptrdiff_t shift = begin - static_cast<std::ptrdiff_t>(skew * 3);
    const __m256i low = _mm256_set1_epi16(0x00FF);
    for (std::size_t g = 0; g < used; g += GroupSize) {
        const std::ptrdiff_t from = shift + static_cast<std::ptrdiff_t>(g);
        const bool inside = from >= 0 && from + static_cast<std::ptrdiff_t>(GroupSize) + 3 <= rowBytes &&
                            (!withWorkAbove || from + static_cast<std::ptrdiff_t>(GroupSize) <= end);
        if (from + static_cast<std::ptrdiff_t>(GroupSize) <= begin || from >= end) {
            const __m256i zero = _mm256_setzero_si256();
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums + g), zero);
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums + g + GroupSize / 2), zero);
            continue;
        }
        if (!inside) {
            for (std::size_t m = 0; m < GroupSize; ++m) {
                const std::ptrdiff_t i = from + static_cast<std::ptrdiff_t>(m);
                sums[Slot(g + m)] = i >= begin && i < end ? FixedSum(r, static_cast<std::size_t>(i), withWorkAbove) : 0;
            }
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(from), phase = i % 3;
        _mm_prefetch(reinterpret_cast<const char*>(r.Land + i + PrefetchAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.Work + i + PrefetchAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.LandBelow + i + PrefetchAhead), _MM_HINT_T0);
        const __m256i centre = _mm256_blendv_epi8(Load(r.Land + i), Load(r.Work + i), Load(Pattern.Centre + phase));
        const __m256i right = _mm256_blendv_epi8(Load(r.Land + i + 3), Load(r.Work + i + 3), Load(Pattern.Right + phase));
        const __m256i aboveMask = Load(Pattern.Above + phase);
        __m256i above = _mm256_andnot_si256(aboveMask, Load(r.LandAbove + i));
        if (withWorkAbove)
            above = _mm256_or_si256(above, _mm256_and_si256(aboveMask, Load(r.WorkAbove + i)));
        const __m256i below = Load(r.LandBelow + i);
        const auto even = [low](__m256i v) { return _mm256_and_si256(v, low); };
        const auto odd = [](__m256i v) { return _mm256_srli_epi16(v, 8); };
        const __m256i evens = _mm256_add_epi16(_mm256_add_epi16(even(centre), even(right)), _mm256_add_epi16(even(above), even(below)));
        const __m256i odds = _mm256_add_epi16(_mm256_add_epi16(odd(centre), odd(right)), _mm256_add_epi16(odd(above), odd(below)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums + g), evens);
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums + g + GroupSize / 2), odds);
    }
}

// Eight 16-bit values of eight rows into eight columns, within each
// 128-bit half on its own.
[[gnu::always_inline]] inline void TransposeHalves(__m256i (&v)[8]) noexcept
{
    // Spelt out, so that every step stays in registers.
    const __m256i a0 = _mm256_unpacklo_epi16(v[0], v[1]), a1 = _mm256_unpackhi_epi16(v[0], v[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(v[2], v[3]), a3 = _mm256_unpackhi_epi16(v[2], v[3]);
    const __m256i a4 = _mm256_unpacklo_epi16(v[4], v[5]), a5 = _mm256_unpackhi_epi16(v[4], v[5]);
    const __m256i a6 = _mm256_unpacklo_epi16(v[6], v[7]), a7 = _mm256_unpackhi_epi16(v[6], v[7]);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
    v[0] = _mm256_unpacklo_epi64(b0, b4);
    v[1] = _mm256_unpackhi_epi64(b0, b4);
    v[2] = _mm256_unpacklo_epi64(b1, b5);
    v[3] = _mm256_unpackhi_epi64(b1, b5);
    v[4] = _mm256_unpacklo_epi64(b2, b6);
    v[5] = _mm256_unpackhi_epi64(b2, b6);
    v[6] = _mm256_unpacklo_epi64(b3, b7);
    v[7] = _mm256_unpackhi_epi64(b3, b7);
}

// A block's sums, slot by slot, as one register a slot of all sixteen
// lanes: rows k and k + 8 share a register, one in each half.
[[gnu::always_inline]] inline void Gather(const std::uint16_t (*sums)[SkewedValues], std::size_t from, __m256i* values) noexcept
{
    for (std::size_t slot = 0; slot < ValuesPerBlock; slot += 8) {
        __m256i v[8];
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            const __m128i upper = _mm_load_si128(reinterpret_cast<const __m128i*>(sums[k] + from + slot));
            const __m128i lower = _mm_load_si128(reinterpret_cast<const __m128i*>(sums[k + 8] + from + slot));
            v[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(upper), lower, 1);
        }
        TransposeHalves(v);
#pragma GCC unroll 8
        for (std::size_t m = 0; m < 8; ++m)
            values[slot + m] = v[m];
    }
}

// And back, the results as bytes: a group's even and odd positions of a
// row meet in one 16-bit word each.
[[gnu::always_inline]] inline void Scatter(__m256i* values, std::size_t from, std::uint8_t (*results)[SkewedValues]) noexcept
{
    for (std::size_t group = 0; group < ValuesPerBlock; group += GroupSize) {
        __m256i words[2][8];
#pragma GCC unroll 2
        for (std::size_t half = 0; half < 2; ++half) {
            __m256i even[8], odd[8];
#pragma GCC unroll 8
            for (std::size_t m = 0; m < 8; ++m) {
                even[m] = values[group + 8 * half + m];
                odd[m] = values[group + GroupSize / 2 + 8 * half + m];
            }
            TransposeHalves(even);
            TransposeHalves(odd);
#pragma GCC unroll 8
            for (std::size_t k = 0; k < 8; ++k)
                words[half][k] = _mm256_or_si256(even[k], _mm256_slli_epi16(odd[k], 8));
        }
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(results[k] + from + group),
                               _mm256_permute2x128_si256(words[0][k], words[1][k], 0x20));
            _mm256_store_si256(reinterpret_cast<__m256i*>(results[k + 8] + from + group),
                               _mm256_permute2x128_si256(words[0][k], words[1][k], 0x31));
        }
    }
}

struct TWavefront {
    // The last step's lanes and the one's before, per channel.
    __m256i Blue, Green, Red, BlueBefore, RedBefore;
};

// Lane k takes lane k - 1's value of Last; lane 8 that of lane 7 of
// Before, lane 0 none.
[[gnu::always_inline]] inline __m256i FromLaneAbove(__m256i last, __m256i before) noexcept
{
    return _mm256_alignr_epi8(last, _mm256_permute2x128_si256(before, before, 0x08), 14);
}

// One block's steps over its sums, the results in their place. In the
// first block, lane k holds its row's carry until step Skew(k), where its
// row's first pixel is.
template <bool First>
[[gnu::always_inline]] inline void RunBlock(__m256i* values, TWavefront& w, const TWavefront& carry) noexcept
{
    const __m256i fifth = _mm256_set1_epi16(FifthMultiplier);
    const __m256i start = _mm256_setr_epi16(Skew(0), Skew(1), Skew(2), Skew(3), Skew(4), Skew(5), Skew(6), Skew(7), Skew(8),
                                            Skew(9), Skew(10), Skew(11), Skew(12), Skew(13), Skew(14), Skew(15));
    __m256i blue = w.Blue, green = w.Green, red = w.Red, blueBefore = w.BlueBefore, redBefore = w.RedBefore;
#pragma GCC unroll 32
    for (std::size_t s = 0; s < StepsPerBlock; ++s) {
        __m256i& b = values[Slot(3 * s)];
        __m256i& g = values[Slot(3 * s + 1)];
        __m256i& r = values[Slot(3 * s + 2)];
        const __m256i blueAbove = FromLaneAbove(blue, blueBefore), redAbove = FromLaneAbove(red, redBefore);
        blueBefore = blue;
        redBefore = red;
        blue = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(blue, b), blueAbove), fifth);
        green = _mm256_mulhi_epu16(_mm256_add_epi16(green, g), fifth);
        red = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(red, r), redAbove), fifth);
        if constexpr (First) {
            const __m256i waiting = _mm256_cmpgt_epi16(start, _mm256_set1_epi16(static_cast<short>(s)));
            blue = _mm256_blendv_epi8(blue, carry.Blue, waiting);
            green = _mm256_blendv_epi8(green, carry.Green, waiting);
            red = _mm256_blendv_epi8(red, carry.Red, waiting);
        }
        b = blue;
        g = green;
        r = red;
    }
    w = {blue, green, red, blueBefore, redBefore};
}

} // namespace

void BlurStretch(const TBlurStretch& s) noexcept
{
    // Longer stretches go in parts, each part a stretch of its own.
    if (s.ToX - s.FromX > MaxStretch) {
        for (std::size_t from = s.FromX; from < s.ToX; from += MaxStretch) {
            TBlurStretch part = s;
            part.FromX = from;
            part.ToX = s.ToX - from > MaxStretch ? from + MaxStretch : s.ToX;
            BlurStretch(part);
        }
        return;
    }
    const std::size_t pixels = s.ToX - s.FromX;
    const std::size_t count = static_cast<std::size_t>(s.Count);
    const std::size_t blocks = (pixels + Skew(count - 1) + StepsPerBlock - 1) / StepsPerBlock;
    const std::size_t used = blocks * ValuesPerBlock;

    alignas(32) std::uint16_t sums[Lanes][SkewedValues];
    for (std::size_t k = 0; k < Lanes; ++k) {
        if (k < count)
            SumFixedSamples(s.Rows[k], s, Skew(k), k == 0, used, sums[k]);
        else
            std::memset(sums[k], 0, used * sizeof(std::uint16_t));
    }

    TWavefront carry;
    {
        alignas(32) std::uint16_t lanes[3][Lanes] = {};
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t c = 0; c < 3; ++c)
                lanes[c][k] = s.Carry[k].Channel[c];
        const auto at = [&](std::size_t c) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[c])); };
        carry = {at(0), at(1), at(2), at(0), at(2)};
    }

    // Each block's sums are gathered while the block before runs.
    alignas(32) std::uint8_t results[Lanes][SkewedValues];
    __m256i values[2][ValuesPerBlock];
    TWavefront wave = carry;
    Gather(sums, 0, values[0]);
    for (std::size_t b = 0; b < blocks; ++b) {
        __m256i* const current = values[b % 2];
        if (b + 1 < blocks)
            Gather(sums, (b + 1) * ValuesPerBlock, values[(b + 1) % 2]);
        if (b == 0)
            RunBlock<true>(current, wave, carry);
        else
            RunBlock<false>(current, wave, carry);
        Scatter(current, b * ValuesPerBlock, results);
    }

    // Every sum read the old values, so the rows go back to Work only now.
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* const row = results[k] + 3 * Skew(k);
        std::uint8_t* const work = s.Rows[k].Work + 3 * s.FromX;
        const std::size_t bytes = 3 * pixels;
        std::size_t i = 0;
        for (; i + 32 <= bytes; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(work + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)));
        std::memcpy(work + i, row + i, bytes - i);
        const std::uint8_t* const last = row + 3 * (pixels - 1);
        s.Carry[k] = {{last[0], last[1], last[2]}};
    }
}

} // namespace vell::effects::avx2
