#include "effects/Blur.h"

#include "effects/Paths.h"
#include "picture/Rastrum.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef VELL_HAVE_AVX2_PATH
#include <immintrin.h>
#endif

namespace vell {

namespace {

// Where each channel's samples come from: the left sample is always the
// value just computed and the lower one always Landscape. Channel order
// within a pixel is blue, green, red.
constexpr bool CentreFromWork[3] = {false, true, true};
constexpr bool RightFromWork[3] = {true, true, false};
constexpr bool AboveFromWork[3] = {true, false, true};

// The rows one pixel row of the pass reads and writes. Above in Work holds
// the values this pass already computed; the current Work row still holds
// the old ones right of the pixel being computed.
struct TBlurRows {
    const std::uint8_t* WorkAbove;
    std::uint8_t* Work;
    const std::uint8_t* LandAbove;
    const std::uint8_t* Land;
    const std::uint8_t* LandBelow;
};

// The channels spelt out, so that each chain stays in a register and each
// sample's source is fixed at compile time. Blue, green and red take the
// samples of the table above.
void BlurRowPortable(const TBlurRows& r, std::int32_t width) noexcept
{
    std::uint8_t* const work = r.Work;
    const std::uint8_t* const workAbove = r.WorkAbove;
    const std::uint8_t* const landAbove = r.LandAbove;
    const std::uint8_t* const land = r.Land;
    const std::uint8_t* const landBelow = r.LandBelow;
    static_assert(!CentreFromWork[0] && RightFromWork[0] && AboveFromWork[0]);
    static_assert(CentreFromWork[1] && RightFromWork[1] && !AboveFromWork[1]);
    static_assert(CentreFromWork[2] && !RightFromWork[2] && AboveFromWork[2]);
    unsigned blue = work[0], green = work[1], red = work[2];
    const std::size_t end = (static_cast<std::size_t>(width) - 1) * 3;
    for (std::size_t i = 3; i < end; i += 3) {
        blue = (blue + land[i] + work[i + 3] + workAbove[i] + landBelow[i]) / 5;
        green = (green + work[i + 1] + work[i + 4] + landAbove[i + 1] + landBelow[i + 1]) / 5;
        red = (red + work[i + 2] + land[i + 5] + workAbove[i + 2] + landBelow[i + 2]) / 5;
        work[i] = static_cast<std::uint8_t>(blue);
        work[i + 1] = static_cast<std::uint8_t>(green);
        work[i + 2] = static_cast<std::uint8_t>(red);
    }
}

#ifdef VELL_HAVE_AVX2_PATH
// Per-byte masks of which channels take a sample from Work, laid out like a
// row so that whole vectors of mixed channels can be selected at once.
struct TSourceMasks {
    std::vector<std::uint8_t> Centre, Right, Above;
    explicit TSourceMasks(std::size_t count) : Centre(count), Right(count), Above(count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            Centre[i] = CentreFromWork[i % 3] ? 0xFF : 0;
            Right[i] = RightFromWork[i % 3] ? 0xFF : 0;
            Above[i] = AboveFromWork[i % 3] ? 0xFF : 0;
        }
    }
};

// floor(s / 5) for s <= 1275 as (s x 13108) >> 16.
constexpr short FifthMultiplier = 13108;

// Rows handled together: their chains run side by side, each a pixel
// behind the one above it in data though not in time.
constexpr std::int32_t RowsAtOnce = 4;

// Sums of the samples that do not chain: centre, right, below, and above
// where it comes from Landscape. Above from Work is left out unless
// WithWorkAbove, since for all but the first row of a group it is a value
// the chain above is still computing.
__attribute__((target("avx2"))) void SumFixedSamples(const TBlurRows& r, std::size_t fromX, std::size_t toX,
                                                     const TSourceMasks& masks, bool withWorkAbove, std::uint16_t* sums) noexcept
{
    const std::size_t end = toX * 3;
    const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    std::size_t i = fromX * 3;
    for (; i + 16 <= end; i += 16) {
        const __m128i centre = _mm_blendv_epi8(load(r.Land + i), load(r.Work + i), load(masks.Centre.data() + i));
        const __m128i right = _mm_blendv_epi8(load(r.Land + i + 3), load(r.Work + i + 3), load(masks.Right.data() + i));
        const __m128i landAbove = _mm_andnot_si128(load(masks.Above.data() + i), load(r.LandAbove + i));
        const __m128i above = withWorkAbove ? _mm_or_si128(landAbove, _mm_and_si128(load(masks.Above.data() + i), load(r.WorkAbove + i)))
                                            : landAbove;
        __m256i sum = _mm256_add_epi16(_mm256_cvtepu8_epi16(centre), _mm256_cvtepu8_epi16(right));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(above));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(load(r.LandBelow + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i), sum);
    }
    for (; i < end; ++i) {
        const std::size_t c = i % 3;
        const unsigned above = AboveFromWork[c] ? (withWorkAbove ? r.WorkAbove[i] : 0u) : r.LandAbove[i];
        sums[i] = static_cast<std::uint16_t>((CentreFromWork[c] ? r.Work[i] : r.Land[i]) +
                                             (RightFromWork[c] ? r.Work[i + 3] : r.Land[i + 3]) + above + r.LandBelow[i]);
    }
}

// The chains of Count rows (1..RowsAtOnce) of a group, three channels in one
// register each; the fourth lane carries the next pixel's blue along and is
// never kept. Row k > 0 takes its above sample from row k - 1's register.
// Runs pixels fromX..toX - 1; Left holds the chains' values between calls.
// The pixel at LastX is the row's last inner one.
template <std::int32_t Count>
__attribute__((target("avx2"))) void RunChains(const TBlurRows* rows, std::size_t fromX, std::size_t toX, std::size_t lastX,
                                               std::uint16_t* const* sums, __m128i* left) noexcept
{
    static_assert(Count >= 1 && Count <= 4);
    const __m128i fifth = _mm_set1_epi16(FifthMultiplier);
    const __m128i aboveFromWork = _mm_setr_epi16(-1, 0, -1, 0, 0, 0, 0, 0);
    // Spelt out per row so that every chain stays in a register.
    std::uint8_t* const w0 = rows[0].Work;
    std::uint8_t* const w1 = Count > 1 ? rows[1].Work : nullptr;
    std::uint8_t* const w2 = Count > 2 ? rows[2].Work : nullptr;
    std::uint8_t* const w3 = Count > 3 ? rows[3].Work : nullptr;
    const std::uint16_t* const s0 = sums[0];
    const std::uint16_t* const s1 = sums[Count > 1 ? 1 : 0];
    const std::uint16_t* const s2 = sums[Count > 2 ? 2 : 0];
    const std::uint16_t* const s3 = sums[Count > 3 ? 3 : 0];
    __m128i l0 = left[0], l1 = left[1], l2 = left[2], l3 = left[3];
    const auto sumAt = [](const std::uint16_t* s, std::size_t x) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 3 * x));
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
    // whose old value only served as the right sample already summed.
    const std::size_t fullTo = std::min(toX, lastX);
    for (std::size_t x = fromX; x < fullTo; ++x) {
        step(x);
        putAll(x, 4);
    }
    if (toX > lastX) {
        step(lastX);
        putAll(lastX, 3);
    }
    left[0] = l0;
    left[1] = l1;
    left[2] = l2;
    left[3] = l3;
}

void BlurAvx2(const TRastrum& landscape, TRastrum& work, std::int32_t width, std::int32_t height)
{
    const std::size_t count = static_cast<std::size_t>(width) * 3;
    const TSourceMasks masks(count);
    // Room for the chain's fourth lane past the last pixel.
    std::vector<std::uint16_t> store(static_cast<std::size_t>(RowsAtOnce) * (count + 8));
    std::uint16_t* sums[RowsAtOnce];
    for (std::int32_t k = 0; k < RowsAtOnce; ++k)
        sums[k] = store.data() + static_cast<std::size_t>(k) * (count + 8);
    // Pixels a stretch: the sums of four rows' stretch stay in the first-level
    // cache until their chains take them.
    constexpr std::size_t stretch = 256;
    const std::size_t lastX = static_cast<std::size_t>(width) - 2;
    for (std::int32_t y = 1; y < height - 1; y += RowsAtOnce) {
        const std::int32_t n = std::min(RowsAtOnce, height - 1 - y);
        TBlurRows rows[RowsAtOnce];
        __m128i left[RowsAtOnce];
        for (std::int32_t k = 0; k < RowsAtOnce; ++k)
            left[k] = _mm_setzero_si128();
        for (std::int32_t k = 0; k < n; ++k) {
            rows[k] = {work.Row(y + k - 1), work.Row(y + k), landscape.Row(y + k - 1), landscape.Row(y + k), landscape.Row(y + k + 1)};
            left[k] = _mm_setr_epi16(rows[k].Work[0], rows[k].Work[1], rows[k].Work[2], 0, 0, 0, 0, 0);
        }
        for (std::size_t from = 1; from <= lastX; from += stretch) {
            const std::size_t to = std::min(from + stretch, lastX + 1);
            for (std::int32_t k = 0; k < n; ++k)
                SumFixedSamples(rows[k], from, to, masks, k == 0, sums[k]);
            switch (n) {
            case 1: RunChains<1>(rows, from, to, lastX, sums, left); break;
            case 2: RunChains<2>(rows, from, to, lastX, sums, left); break;
            case 3: RunChains<3>(rows, from, to, lastX, sums, left); break;
            default: RunChains<RowsAtOnce>(rows, from, to, lastX, sums, left); break;
            }
        }
    }
}
#endif

} // namespace

void Blur(const TRastrum* Landscape, TRastrum* Work)
{
    if (!Landscape || !Work)
        return;
    // The pictures have one size; should they not, the pass keeps to the
    // part they share.
    const std::int32_t width = std::min(Landscape->Width(), Work->Width());
    const std::int32_t height = std::min(Landscape->Height(), Work->Height());
    if (width <= 2 || height <= 2)
        return;
    const effects::TPath path = effects::ActivePath();
#ifdef VELL_HAVE_AVX2_PATH
    if (path == effects::TPath::Avx2) {
        BlurAvx2(*Landscape, *Work, width, height);
        return;
    }
#endif
    (void)path;
    // Row by row reaches every pixel after its left and upper neighbours and
    // before its right one, which is all the in-place pass depends on.
    for (std::int32_t y = 1; y < height - 1; ++y)
        BlurRowPortable({Work->Row(y - 1), Work->Row(y), Landscape->Row(y - 1), Landscape->Row(y), Landscape->Row(y + 1)},
                        width);
}

} // namespace vell
