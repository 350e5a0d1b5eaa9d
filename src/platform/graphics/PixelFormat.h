#pragma once

#include <cstdint>

namespace vell {

// The depths a picture's store can have, by the component library's names.
// pfDevice is the format of a picture that has no store yet; pfCustom covers
// depths and bit-field layouts with no name of their own (2 bits, 16 bits
// with masks other than 5-5-5 or 5-6-5, 32 bits with masks other than 8-8-8).
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// One palette entry, in the byte order of a BMP colour table.
struct TRGBQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;
    friend constexpr bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// Bit-field masks of a 16- or 32-bit store; a zero mask has no bits.
struct TChannelMasks {
    std::uint32_t Red = 0;
    std::uint32_t Green = 0;
    std::uint32_t Blue = 0;
    std::uint32_t Alpha = 0;
    friend constexpr bool operator==(const TChannelMasks&, const TChannelMasks&) = default;
};

// The channel layouts with names of their own.
namespace masks {
inline constexpr TChannelMasks Rgb555{0x7C00, 0x03E0, 0x001F, 0};             // pf15bit
inline constexpr TChannelMasks Rgb565{0xF800, 0x07E0, 0x001F, 0};             // pf16bit
inline constexpr TChannelMasks Rgb888{0x00FF0000, 0x0000FF00, 0x000000FF, 0}; // pf32bit
} // namespace masks

// The same colour channels, whatever the alpha masks: alpha carries no colour.
constexpr bool SameColours(const TChannelMasks& a, const TChannelMasks& b) noexcept
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

} // namespace vell
