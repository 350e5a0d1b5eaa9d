#pragma once

#include "platform/graphics/PixelFormat.h"

#include <cstdint>

// What the BMP format fixes, for the reader and the writer alike.
namespace vell::bmp {

inline constexpr std::uint32_t FileHeaderBytes = 14;
inline constexpr std::uint32_t CoreHeaderBytes = 12;   // OS/2 1.x
inline constexpr std::uint32_t InfoHeaderBytes = 40;
inline constexpr std::uint32_t V2HeaderBytes = 52;     // + red, green, blue masks
inline constexpr std::uint32_t V3HeaderBytes = 56;     // + alpha mask
inline constexpr std::uint32_t V4HeaderBytes = 108;
inline constexpr std::uint32_t V5HeaderBytes = 124;
inline constexpr std::uint32_t Os2MinHeaderBytes = 16; // OS/2 2.x may cut its header anywhere from here
inline constexpr std::uint32_t Os2MaxHeaderBytes = 64;
inline constexpr std::uint32_t LargestHeaderBytes = V5HeaderBytes;

enum Compression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,      // OS/2 2.x: Huffman 1-D
    Jpeg = 4,           // OS/2 2.x: RLE24
    Png = 5,
    AlphaBitFields = 6,
};

// The layout an uncompressed 16- or 32-bit file has without masks of its own.
constexpr TChannelMasks DefaultMasks(int bitCount) noexcept
{
    return bitCount == 16 ? masks::Rgb555 : masks::Rgb888;
}

// Whether bit-field masks describe a pixel of `bitCount` bits that reads
// back: each mask one run of set bits (or none) inside the pixel, and no
// two of them sharing a bit.
bool MasksFit(const TChannelMasks& masks, int bitCount) noexcept;

} // namespace vell::bmp
