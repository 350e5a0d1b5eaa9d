#pragma once

// Pictures made in memory for the tests, and ways to compare them.

#include "picture/Rastrum.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace vell::test {

inline std::unique_ptr<TRastrum> MakePicture(std::int32_t width, std::int32_t height,
                                             const std::function<TPixel24(std::int32_t, std::int32_t)>& pixel = {})
{
    auto picture = std::make_unique<TRastrum>();
    picture->SetSize(width, height);
    if (pixel)
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                picture->WritePixel(x, y, pixel(x, y));
    return picture;
}

inline std::unique_ptr<TRastrum> MakeFilled(std::int32_t width, std::int32_t height, TPixel24 colour)
{
    return MakePicture(width, height, [colour](std::int32_t, std::int32_t) { return colour; });
}

inline std::unique_ptr<TRastrum> MakeRandom(std::int32_t width, std::int32_t height, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    return MakePicture(width, height, [&engine](std::int32_t, std::int32_t) {
        const std::uint32_t v = engine();
        return TPixel24{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
    });
}

// Pixels that follow a simple pattern of their coordinates, different for
// each seed.
inline std::unique_ptr<TRastrum> MakePattern(std::int32_t width, std::int32_t height, int seed)
{
    return MakePicture(width, height, [seed](std::int32_t x, std::int32_t y) {
        return TPixel24{static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 5 + seed * 3),
                        static_cast<std::uint8_t>((x + y) * 3 + seed * 11)};
    });
}

inline TPixel24 PixelAt(const TRastrum& picture, std::int32_t x, std::int32_t y)
{
    TPixel24 p;
    picture.ReadPixel(x, y, p);
    return p;
}

inline std::unique_ptr<TRastrum> MakeCopy(const TRastrum& source)
{
    return MakePicture(source.Width(), source.Height(), [&](std::int32_t x, std::int32_t y) { return PixelAt(source, x, y); });
}

// The pixels of the top-left width x height corner, row by row, for
// comparisons of whole pictures or of the part two pictures share.
inline std::vector<TPixel24> Pixels(const TRastrum& picture, std::int32_t width, std::int32_t height)
{
    std::vector<TPixel24> all;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            all.push_back(PixelAt(picture, x, y));
    return all;
}

inline std::vector<TPixel24> Pixels(const TRastrum& picture)
{
    return Pixels(picture, picture.Width(), picture.Height());
}

// The whole store, fill bytes included, to show that nothing beyond the
// pixels changed.
inline std::vector<std::uint8_t> StoreBytes(const TRastrum& picture)
{
    const auto* begin = picture.Height() > 0 ? picture.Row(picture.Height() - 1) : nullptr;
    return begin ? std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(picture.Height()) * picture.LineBytes())
                 : std::vector<std::uint8_t>{};
}

} // namespace vell::test
