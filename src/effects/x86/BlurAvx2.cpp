#include "effects/x86/Avx2Kernels.h"

#include <immintrin.h>

#include <cstring>

namespace vell::effects::avx2 {

namespace {

// floor(s / 5) for s <= 1275 as (s x 13108) >> 16.
constexpr short FifthMultiplier = 13108;

// Pixels a stretch holds at most: the sums of four rows' stretch stay in the
// first-level cache until their chains take them.
constexpr std::size_t MaxStretch = 256;
// Room for the chain's fourth lane past the last pixel.
constexpr std::size_t SumsPerRow = MaxStretch * 3 + 8;

// Per-byte masks of the channels that take a sample from Work, repeating
// every pixel (blue, green, red); loaded at byte i % 3 they line up with
// byte i of a row.
struct TSourcePattern {
    alignas(16) std::uint8_t Centre[32];
    alignas(16) std::uint8_t Right[32];
    alignas(16) std::uint8_t Above[32];
};

constexpr TSourcePattern MakePattern()
{
    constexpr bool centre[3] = {false, true, true};
    constexpr bool right[3] = {true, true, false};
    constexpr bool above[3] = {true, false, true};
    TSourcePattern p{};
    for (int i = 0; i < 32; ++i) {
        p.Centre[i] = centre[i % 3] ? 0xFF : 0;
        p.Right[i] = right[i % 3] ? 0xFF : 0;
        p.Above[i] = above[i % 3] ? 0xFF : 0;
    }
    return p;
}

constexpr TSourcePattern Pattern = MakePattern();

inline __m128i Load(const std::uint8_t* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Sums of the samples that do not chain: centre, right, below, and above
// where it comes from Landscape, for pixels FromX..ToX - 1 into Sums from
// its start. Above from Work is left out unless WithWorkAbove, since for
// all but the first row of a stretch it is a value the chain above is
// still computing.
void SumFixedSamples(const TBlurRows& r, std::size_t fromX, std::size_t toX, bool withWorkAbove, std::uint16_t* sums) noexcept
{
    const std::size_t begin = fromX * 3, end = toX * 3;
    std::size_t i = begin;
    std::size_t phase = begin % 3;
    for (; i + 16 <= end; i += 16, phase = phase == 2 ? 0 : phase + 1) {
        const __m128i centreMask = Load(Pattern.Centre + phase), rightMask = Load(Pattern.Right + phase);
        const __m128i aboveMask = Load(Pattern.Above + phase);
        const __m128i centre = _mm_blendv_epi8(Load(r.Land + i), Load(r.Work + i), centreMask);
        const __m128i right = _mm_blendv_epi8(Load(r.Land + i + 3), Load(r.Work + i + 3), rightMask);
        const __m128i landAbove = _mm_andnot_si128(aboveMask, Load(r.LandAbove + i));
        const __m128i above = withWorkAbove ? _mm_or_si128(landAbove, _mm_and_si128(aboveMask, Load(r.WorkAbove + i))) : landAbove;
        __m256i sum = _mm256_add_epi16(_mm256_cvtepu8_epi16(centre), _mm256_cvtepu8_epi16(right));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(above));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(Load(r.LandBelow + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + (i - begin)), sum);
    }
    for (; i < end; ++i) {
        const std::size_t c = i % 3;
        const bool centreFromWork = Pattern.Centre[c] != 0, rightFromWork = Pattern.Right[c] != 0;
        const bool aboveFromWork = Pattern.Above[c] != 0;
        const unsigned above = aboveFromWork ? (withWorkAbove ? r.WorkAbove[i] : 0u) : r.LandAbove[i];
        sums[i - begin] = static_cast<std::uint16_t>((centreFromWork ? r.Work[i] : r.Land[i]) +
                                                     (rightFromWork ? r.Work[i + 3] : r.Land[i + 3]) + above + r.LandBelow[i]);
    }
    // The fourth lane of the last pixel's chain reads past the stretch.
    std::memset(sums + (end - begin), 0, 8 * sizeof(std::uint16_t));
}

// The chains of Count rows (1..4), three channels in one register each; the
// fourth lane carries the next pixel's blue along and is never kept. Row
// k > 0 takes its above sample from row k - 1's register. Left holds the
// chains' values between stretches.
template <std::int32_t Count>
void RunChains(const TBlurStretch& s, std::uint16_t (*sums)[SumsPerRow], __m128i* left) noexcept
{
    static_assert(Count >= 1 && Count <= MaxBlurRowsAtOnce);
    const __m128i fifth = _mm_set1_epi16(FifthMultiplier);
    const __m128i aboveFromWork = _mm_setr_epi16(-1, 0, -1, 0, 0, 0, 0, 0);
    // Spelt out per row so that every chain stays in a register.
    std::uint8_t* const w0 = s.Rows[0].Work;
    std::uint8_t* const w1 = Count > 1 ? s.Rows[1].Work : nullptr;
    std::uint8_t* const w2 = Count > 2 ? s.Rows[2].Work : nullptr;
    std::uint8_t* const w3 = Count > 3 ? s.Rows[3].Work : nullptr;
    const std::uint16_t* const s0 = sums[0];
    const std::uint16_t* const s1 = sums[Count > 1 ? 1 : 0];
    const std::uint16_t* const s2 = sums[Count > 2 ? 2 : 0];
    const std::uint16_t* const s3 = sums[Count > 3 ? 3 : 0];
    __m128i l0 = left[0], l1 = left[1], l2 = left[2], l3 = left[3];
    const std::size_t fromX = s.FromX;
    const auto sumAt = [fromX](const std::uint16_t* sum, std::size_t x) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sum + 3 * (x - fromX)));
    };
    const auto step = [&](std::size_t x) {
        l0 = _mm_mulhi_epu16(_mm_add_epi16(l0, sumAt(s0, x)), fifth);
        if constexpr (Count > 1)
            l1 = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(l1, sumAt(s1, x)), _mm_and_si128(l0, aboveFromWork)), fifth);
        if constexpr (Count > 2)
            l2 = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(l2, sumAt(s2, x)), _mm_and_si128(l1, aboveFromWork)), fifth);
        if constexpr (Count > 3)
            l3 = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(l3, sumAt(s3, x)), _mm_and_si128(l2, aboveFromWork)), fifth);
    };
    const auto put = [](std::uint8_t* w, std::size_t x, __m128i value, std::size_t bytes) {
        const auto packed = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(value, value)));
        std::memcpy(w + 3 * x, &packed, bytes);
    };
    const auto putAll = [&](std::size_t x, std::size_t bytes) {
        put(w0, x, l0, bytes);
        if constexpr (Count > 1)
            put(w1, x, l1, bytes);
        if constexpr (Count > 2)
            put(w2, x, l2, bytes);
        if constexpr (Count > 3)
            put(w3, x, l3, bytes);
    };
    // Four bytes but at the row's end: the fourth is the next pixel's blue,
    // whose old value only served as the right sample already summed, and
    // which the next stretch writes before the row below reads it.
    const std::size_t fullTo = s.ToX < s.LastX ? s.ToX : s.LastX;
    for (std::size_t x = fromX; x < fullTo; ++x) {
        step(x);
        putAll(x, 4);
    }
    if (s.ToX > s.LastX) {
        step(s.LastX);
        putAll(s.LastX, 3);
    }
    left[0] = l0;
    left[1] = l1;
    left[2] = l2;
    left[3] = l3;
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
    alignas(32) std::uint16_t sums[MaxBlurRowsAtOnce][SumsPerRow];
    __m128i left[MaxBlurRowsAtOnce];
    for (std::int32_t k = 0; k < MaxBlurRowsAtOnce; ++k) {
        const TBlurCarry c = k < s.Count ? s.Carry[k] : TBlurCarry{};
        left[k] = _mm_setr_epi16(static_cast<short>(c.Channel[0]), static_cast<short>(c.Channel[1]),
                                 static_cast<short>(c.Channel[2]), 0, 0, 0, 0, 0);
    }
    for (std::int32_t k = 0; k < s.Count; ++k)
        SumFixedSamples(s.Rows[k], s.FromX, s.ToX, k == 0, sums[k]);
    switch (s.Count) {
    case 1: RunChains<1>(s, sums, left); break;
    case 2: RunChains<2>(s, sums, left); break;
    case 3: RunChains<3>(s, sums, left); break;
    default: RunChains<4>(s, sums, left); break;
    }
    for (std::int32_t k = 0; k < s.Count; ++k) {
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), left[k]);
        s.Carry[k] = {{lanes[0], lanes[1], lanes[2]}};
    }
}

} // namespace vell::effects::avx2
