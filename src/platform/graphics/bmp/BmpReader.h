#pragma once

#include "ByteSource.h"
#include "platform/graphics/PixelStore.h"

#include <cstdint>
#include <span>

namespace vell {

namespace limits {
// An RLE file can announce a huge picture in a few bytes (an end-of-bitmap
// code leaves the rest blank). Past this many pixels, whatever the data, an
// RLE picture must bring at least one byte of data per RlePixelsPerByte
// pixels: an honest run codes at most 255 pixels in 2 bytes.
inline constexpr std::int64_t RleFreePixels = std::int64_t{1} << 24;
inline constexpr std::int64_t RlePixelsPerByte = 256;
} // namespace limits

// Decodes a whole BMP into a fresh store. Uncompressed files keep their
// depth and row order, except that a top-down 24-bit file becomes
// bottom-up; RLE files become a bottom-up store of their depth.
// Throws EInvalidGraphic, EReadError or EBitmapTooLarge; never reads
// outside the source, and allocates the store only once the source is
// known to hold the pixels its headers announce.
TPixelStore ReadBmp(const TByteSource& source);
TPixelStore ReadBmp(std::span<const std::uint8_t> file);

} // namespace vell
