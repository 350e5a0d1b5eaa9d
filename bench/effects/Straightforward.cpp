/*
 * Two kinds of pass used for comparison live here. The effect passes go through ReadPixel and
 * WritePixel, compute in floating point where they mix colours, and cut the result down to a byte.
 * The floor passes work on raw row bytes: four thin wrappers pick a variant of the FloorRows
 * template, and the patch floor has its own loop. Nothing here resizes a picture, so the caller
 * supplies outputs large enough for the area written.
 */
#include "Straightforward.h"

#include "support/FloorTarget.h"

#include "effects/Random.h"
#include "effects/TintFade.h"

#include <algorithm>

namespace vell::bench {

void StraightforwardLeafBlend(const TRastrum& leafs, const TRastrum& landscape, TRastrum& work, int p)
{
    // These are inclusive bounds of the area both pictures share: widths 640 and 600 give 599. An
    // empty picture gives -1, and the loop does not run.
    const int maxX = std::min(leafs.Width(), landscape.Width()) - 1;
    const int maxY = std::min(leafs.Height(), landscape.Height()) - 1;
    const long double c = 0.01L;
    for (int y = 0; y <= maxY; ++y)
        for (int x = 0; x <= maxX; ++x) {
            TPixel24 a, b;
            leafs.ReadPixel(x, y, a);
            landscape.ReadPixel(x, y, b);
            const long double w1 = p * c, w2 = (100 - p) * c;
            // The cast drops the fraction: u = 201, v = 100 at p = 25 gives 50.25 + 75 = 125.25,
            // stored as 125. With p within 0 to 100 the weights are not negative and the sum fits
            // a byte.
            const auto mix = [&](std::uint8_t u, std::uint8_t v) { return static_cast<std::uint8_t>(u * w1 + v * w2); };
            work.WritePixel(x, y, {mix(a.Blue, b.Blue), mix(a.Green, b.Green), mix(a.Red, b.Red)});
        }
}

void StraightforwardTintFade(const TRastrum& landscape, TRastrum& work, int p)
{
    const long double c = 0.01L;
    for (int y = 0; y < landscape.Height(); ++y)
        for (int x = 0; x < landscape.Width(); ++x) {
            TPixel24 a;
            landscape.ReadPixel(x, y, a);
            const long double w1 = p * c, w2 = (100 - p) * c;
            const auto fade = [&](std::uint8_t u, int t) { return static_cast<std::uint8_t>(u * w1 + w2 * t); };
            work.WritePixel(x, y, {fade(a.Blue, tint::Colour.Blue), fade(a.Green, tint::Colour.Green), fade(a.Red, tint::Colour.Red)});
        }
}

// The landscape supplies only its size. The pixels lit are those already in work, so work must
// hold the picture beforehand, and repeated calls add light upon light.
void StraightforwardLensLight(const TRastrum& landscape, const TRastrum& lens, TRastrum& work)
{
    const int rx = Random(landscape.Width() - lens.Width());
    const int ry = Random(landscape.Height() - lens.Height());
    const long double k = 1.0L / 255;
    // Moves d towards 255 by the share l / 255, so it cannot overflow: d = 100, l = 50 gives 100 +
    // 7750 / 255 = 130.39, stored as 130. A black lens pixel leaves d unchanged.
    const auto light = [k](std::uint8_t d, std::uint8_t l) {
        return static_cast<std::uint8_t>(d + static_cast<long double>((255 - d) * l) * k);
    };
    for (int y = 0; y < lens.Height(); ++y)
        for (int x = 0; x < lens.Width(); ++x) {
            TPixel24 d, l;
            work.ReadPixel(rx + x, ry + y, d);
            lens.ReadPixel(x, y, l);
            work.WritePixel(rx + x, ry + y, {light(d.Blue, l.Blue), light(d.Green, l.Green), light(d.Red, l.Red)});
        }
}

void StraightforwardNoise(const TRastrum& landscape, TRastrum& work)
{
    // Positions may repeat, in which case the later colour stays.
    for (int i = 0; i < 10001; ++i) {
        const int x = Random(landscape.Width());
        const int y = Random(landscape.Height());
        // Red is drawn before green, although the pixel lists green first. Reordering these draws
        // would give different colours from the same random sequence.
        const auto blue = static_cast<std::uint8_t>(Random(256));
        const auto red = static_cast<std::uint8_t>(Random(256));
        const auto green = static_cast<std::uint8_t>(Random(256));
        work.WritePixel(x, y, {blue, green, red});
    }
}

namespace {

// A floor's pass over Out's rows, bottom-up as they lie in memory: the OR of
// A's and B's bytes (Two) or a copy of A's, 32 bytes at a time, stored or
// streamed from Out's first aligned byte on. The copy takes this loop rather
// than the C library's memcpy, whose speed differs between systems (Windows'
// is some 15% slower than glibc's), so that both systems' passes are
// measured against the same.
template <bool Two, bool Streamed>
VELL_FLOOR_TARGET void FloorRows(const TRastrum& a, const TRastrum& b, TRastrum& out, int width, int height)
{
    const std::size_t count = static_cast<std::size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* pa = a.Row(y);
        // Row is called on b even for a plain copy, so b must be a valid picture there too, though
        // its bytes go unread.
        const std::uint8_t* pb = b.Row(y);
        std::uint8_t* po = out.Row(y);
        const auto byte = [&](std::size_t i) { return Two ? static_cast<std::uint8_t>(pa[i] | pb[i]) : pa[i]; };
        std::size_t i = 0;
#if VELL_FLOOR_AVX2
        // Streaming stores fault on an address that is not a multiple of 32, so single bytes lead
        // up to one. A row starting 16 past a boundary takes 16 of them first.
        if constexpr (Streamed)
            for (; i < count && (reinterpret_cast<std::uintptr_t>(po + i) & 31u) != 0; ++i)
                po[i] = byte(i);
        for (; i + 32 <= count; i += 32) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa + i));
            if constexpr (Two)
                v = _mm256_or_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + i)));
            if constexpr (Streamed)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(po + i), v);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(po + i), v);
        }
#endif
        // Finishes the bytes short of a full block, or the entire row where AVX2 is not compiled
        // in.
        for (; i < count; ++i)
            po[i] = byte(i);
    }
#if VELL_FLOOR_AVX2
    // Streamed stores are weakly ordered; the fence completes them before any later store.
    if constexpr (Streamed)
        _mm_sfence();
#endif
}

} // namespace

void FloorReadTwoWriteOne(const TRastrum& a, const TRastrum& b, TRastrum& out, int width, int height)
{
    FloorRows<true, false>(a, b, out, width, height);
}

void FloorReadTwoWriteOneStreamed(const TRastrum& a, const TRastrum& b, TRastrum& out, int width, int height)
{
    FloorRows<true, true>(a, b, out, width, height);
}

void FloorReadOneWriteOne(const TRastrum& a, TRastrum& out, int width, int height)
{
    FloorRows<false, false>(a, a, out, width, height);
}

void FloorReadOneWriteOneStreamed(const TRastrum& a, TRastrum& out, int width, int height)
{
    FloorRows<false, true>(a, a, out, width, height);
}

void FloorPatch(const TRastrum& lens, TRastrum& work, int px, int py)
{
    const std::size_t count = static_cast<std::size_t>(lens.Width()) * 3;
    for (int y = lens.Height() - 1; y >= 0; --y) {
        const std::uint8_t* pl = lens.Row(y);
        // Three bytes a pixel: px = 10 starts at byte 30. The lens must fit inside work at this
        // offset, as nothing is clipped.
        std::uint8_t* pw = work.Row(py + y) + static_cast<std::size_t>(px) * 3;
        for (std::size_t i = 0; i < count; ++i)
            pw[i] = static_cast<std::uint8_t>(pw[i] | pl[i]);
    }
}

} // namespace vell::bench
