#include "platform/ui/rows/x86/RowKernelsAvx512.h"

#include <immintrin.h>

namespace vell::avx512 {

namespace {

// A copy of OpaquePixel of this file's own: an inline function of a shared
// header built here with AVX-512 could be the copy the linker keeps for all.
std::uint32_t Opaque(const std::uint8_t* pixel) noexcept
{
    return 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

// Sixteen pixels from 48 bytes: thirteen 4-byte words, each 128-bit lane
// taking the four that hold its four pixels, so the load reaches four
// bytes past the pixels it uses and no further.
inline __m512i SixteenPixels(const std::uint8_t* p) noexcept
{
    const __m512i words = _mm512_maskz_loadu_epi32(0x1FFF, p);
    const __m512i lanes = _mm512_permutexvar_epi32(
        _mm512_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12), words);
    const __m512i spread = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
    return _mm512_shuffle_epi8(lanes, spread);
}

// Sixteen adjacent pixels read from a run of 48 bytes reach four past it.
constexpr std::size_t RunBytes = 16 * 3 + 4;

} // namespace

// Sixteen columns that lie within 32 adjacent pixels, as where a picture is
// shown at least half its size, are picked from the run with one permute
// of two registers, which costs less than a gather. Elsewhere a gather
// reads four bytes for each three-byte pixel; the fourth belongs to the
// next pixel and is overwritten by the alpha, but must lie in the row.
void Sample(const std::uint8_t* row, std::size_t rowBytes, const std::int32_t* columns, std::size_t count,
            std::uint32_t* out) noexcept
{
    std::size_t gathered = count;
    while (gathered > 0 && static_cast<std::size_t>(columns[gathered - 1]) + 4 > rowBytes)
        --gathered;
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    // (3k x 43691) >> 17 = k, since 3 x 43691 = 2^17 + 1.
    const __m512i third = _mm512_set1_epi32(43691);
    std::size_t i = 0;
    for (; i + 16 <= gathered; i += 16) {
        const __m512i offsets = _mm512_loadu_si512(columns + i);
        const auto first = static_cast<std::size_t>(columns[i]);
        __m512i pixels;
        if (columns[i + 15] - columns[i] < 32 * 3 && first + 16 * 3 + RunBytes <= rowBytes) {
            const __m512i index = _mm512_srli_epi32(
                _mm512_mullo_epi32(_mm512_sub_epi32(offsets, _mm512_set1_epi32(columns[i])), third), 17);
            pixels = _mm512_permutex2var_epi32(SixteenPixels(row + first), index, SixteenPixels(row + first + 48));
        } else {
            pixels = _mm512_i32gather_epi32(offsets, row, 1);
        }
        _mm512_storeu_si512(out + i, _mm512_or_si512(pixels, alpha));
    }
    for (; i < count; ++i)
        out[i] = Opaque(row + columns[i]);
}

void Convert(const std::uint8_t* row, std::size_t count, std::uint32_t* out) noexcept
{
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    std::size_t i = 0;
    for (; i + 16 + 2 <= count; i += 16)
        _mm512_storeu_si512(out + i, _mm512_or_si512(SixteenPixels(row + 3 * i), alpha));
    for (; i < count; ++i)
        out[i] = Opaque(row + 3 * i);
}

void Fill(std::uint32_t pixel, std::size_t count, std::uint32_t* out) noexcept
{
    const __m512i pixels = _mm512_set1_epi32(static_cast<int>(pixel));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(out + i, pixels);
    if (i < count)
        _mm512_mask_storeu_epi32(out + i, static_cast<__mmask16>((1u << (count - i)) - 1), pixels);
}

} // namespace vell::avx512
