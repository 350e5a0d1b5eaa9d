#pragma once

#include "PixelStore.h"

#include <cstdint>
#include <span>

namespace vell {

// Decodes a whole BMP file into a fresh store. Uncompressed files keep their
// depth and row order; RLE files become a bottom-up store of their depth.
// Throws EInvalidGraphic, EReadError or EBitmapTooLarge; never reads
// outside `file`.
PixelStore ReadBmp(std::span<const std::uint8_t> file);

} // namespace vell
