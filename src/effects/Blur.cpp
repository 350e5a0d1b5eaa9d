#include "effects/Blur.h"

#include "effects/Paths.h"
#include "picture/Rastrum.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VELL_HAVE_AVX2_PATH 1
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

void BlurRowPortable(const TBlurRows& r, std::int32_t width) noexcept
{
    unsigned left[3] = {r.Work[0], r.Work[1], r.Work[2]};
    for (std::int32_t x = 1; x < width - 1; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) * 3;
        unsigned out[3];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned centre = CentreFromWork[c] ? r.Work[i + c] : r.Land[i + c];
            const unsigned right = RightFromWork[c] ? r.Work[i + 3 + c] : r.Land[i + 3 + c];
            const unsigned above = AboveFromWork[c] ? r.WorkAbove[i + c] : r.LandAbove[i + c];
            out[c] = (left[c] + centre + right + above + r.LandBelow[i + c]) / 5;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            r.Work[i + c] = static_cast<std::uint8_t>(out[c]);
            left[c] = out[c];
        }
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

__attribute__((target("avx2"))) void BlurRowAvx2(const TBlurRows& r, std::int32_t width, const TSourceMasks& masks,
                                                 std::uint16_t* sums) noexcept
{
    // First everything but the left sample, which is the only sample that
    // chains one pixel to the next.
    const std::size_t begin = 3, end = static_cast<std::size_t>(width - 1) * 3;
    std::size_t i = begin;
    const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; i + 16 <= end; i += 16) {
        const __m128i centre = _mm_blendv_epi8(load(r.Land + i), load(r.Work + i), load(masks.Centre.data() + i));
        const __m128i right = _mm_blendv_epi8(load(r.Land + i + 3), load(r.Work + i + 3), load(masks.Right.data() + i));
        const __m128i above = _mm_blendv_epi8(load(r.LandAbove + i), load(r.WorkAbove + i), load(masks.Above.data() + i));
        __m256i sum = _mm256_add_epi16(_mm256_cvtepu8_epi16(centre), _mm256_cvtepu8_epi16(right));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(above));
        sum = _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(load(r.LandBelow + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i), sum);
    }
    for (; i < end; ++i) {
        const std::size_t c = i % 3;
        sums[i] = static_cast<std::uint16_t>((CentreFromWork[c] ? r.Work[i] : r.Land[i]) +
                                             (RightFromWork[c] ? r.Work[i + 3] : r.Land[i + 3]) +
                                             (AboveFromWork[c] ? r.WorkAbove[i] : r.LandAbove[i]) + r.LandBelow[i]);
    }
    // Then the chain, three channels in one register; its fourth lane
    // carries the next pixel's blue along and is never stored.
    const __m128i fifth = _mm_set1_epi16(FifthMultiplier);
    __m128i left = _mm_setr_epi16(r.Work[0], r.Work[1], r.Work[2], 0, 0, 0, 0, 0);
    std::size_t x = 1;
    for (; x + 1 < static_cast<std::size_t>(width) - 1; ++x) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 3 * x));
        left = _mm_mulhi_epu16(_mm_add_epi16(left, s), fifth);
        // Four bytes: the fourth is overwritten by the next pixel.
        const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left)));
        std::memcpy(r.Work + 3 * x, &bytes, 4);
    }
    const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 3 * x));
    left = _mm_mulhi_epu16(_mm_add_epi16(left, s), fifth);
    const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left)));
    std::memcpy(r.Work + 3 * x, &bytes, 3);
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
        const std::size_t count = static_cast<std::size_t>(width) * 3;
        const TSourceMasks masks(count);
        // Room for the chain's fourth lane past the last pixel.
        std::vector<std::uint16_t> sums(count + 8);
        for (std::int32_t y = 1; y < height - 1; ++y)
            BlurRowAvx2({Work->Row(y - 1), Work->Row(y), Landscape->Row(y - 1), Landscape->Row(y), Landscape->Row(y + 1)},
                        width, masks, sums.data());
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
