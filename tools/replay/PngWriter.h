#pragma once

#include "platform/graphics/PixelStore.h"

#include <cstdint>
#include <vector>

namespace vell::replay {

// The bytes of a PNG file holding a 24-bit `store`: 8 bits per channel,
// RGB, no alpha, not interlaced. Throws EWriteError for a store that has no
// such form (empty, or not 24 bits) or when the encoder fails.
std::vector<std::uint8_t> EncodePng(const TPixelStore& store);

} // namespace vell::replay
