#include "platform/ui/rows/x86/RowKernelsAvx2.h"

#include <immintrin.h>

namespace vell::avx2 {

namespace {

// A copy of OpaquePixel of this file's own: an inline function of a shared
// header built here with AVX2 could be the copy the linker keeps for all.
std::uint32_t Opaque(const std::uint8_t* pixel) noexcept
{
    return 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

// Eight pixels from 24 bytes, read as two 16-byte halves that overlap by
// four, so each load reaches four bytes past the pixels it uses.
inline __m256i EightPixels(const std::uint8_t* p) noexcept
{
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    return _mm256_shuffle_epi8(_mm256_setr_m128i(low, high), spread);
}

// Sixteen adjacent pixels read from a run of 48 bytes reach four past it.
constexpr std::size_t RunBytes = 16 * 3 + 4;

} // namespace

// Eight columns that lie within sixteen adjacent pixels, as where a picture
// is shown at least half its size, are picked from the run with two
// permutes, which costs less than a gather. Elsewhere a gather reads four
// bytes for each three-byte pixel; the fourth belongs to the next pixel and
// is overwritten by the alpha, but must lie in the row.
void Sample(const std::uint8_t* row, std::size_t rowBytes, const std::int32_t* columns, std::size_t count,
            std::uint32_t* out) noexcept
{
    std::size_t gathered = count;
    while (gathered > 0 && static_cast<std::size_t>(columns[gathered - 1]) + 4 > rowBytes)
        --gathered;
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i seven = _mm256_set1_epi32(7);
    // (3k x 43691) >> 17 = k, since 3 x 43691 = 2^17 + 1.
    const __m256i third = _mm256_set1_epi32(43691);
    std::size_t i = 0;
    for (; i + 8 <= gathered; i += 8) {
        const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        const auto first = static_cast<std::size_t>(columns[i]);
        __m256i pixels;
        if (columns[i + 7] - columns[i] < 16 * 3 && first + RunBytes <= rowBytes) {
            const __m256i index = _mm256_srli_epi32(
                _mm256_mullo_epi32(_mm256_sub_epi32(offsets, _mm256_set1_epi32(columns[i])), third), 17);
            const __m256i low = _mm256_permutevar8x32_epi32(EightPixels(row + first), index);
            const __m256i high = _mm256_permutevar8x32_epi32(EightPixels(row + first + 24), index);
            pixels = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(index, seven));
        } else {
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), offsets, 1);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(pixels, alpha));
    }
    for (; i < count; ++i)
        out[i] = Opaque(row + columns[i]);
}

void Convert(const std::uint8_t* row, std::size_t count, std::uint32_t* out) noexcept
{
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 8 + 2 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(EightPixels(row + 3 * i), alpha));
    for (; i < count; ++i)
        out[i] = Opaque(row + 3 * i);
}

void Fill(std::uint32_t pixel, std::size_t count, std::uint32_t* out) noexcept
{
    const __m256i pixels = _mm256_set1_epi32(static_cast<int>(pixel));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
    for (; i < count; ++i)
        out[i] = pixel;
}

} // namespace vell::avx2
