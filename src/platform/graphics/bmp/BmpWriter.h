#pragma once

#include "platform/graphics/PixelStore.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vell {

// The bytes of an uncompressed BMP file holding `store`.
std::vector<std::uint8_t> EncodeBmp(const TPixelStore& store);

// Takes a file's bytes in order, a piece at a time.
using TBmpOut = std::function<void(std::span<const std::uint8_t>)>;

// The same bytes as EncodeBmp, handed to `out` a few rows at a time, so
// that a large picture needs no second copy in memory. Every check is made
// before the first byte goes out.
void WriteBmp(const TPixelStore& store, const TBmpOut& out);

} // namespace vell
