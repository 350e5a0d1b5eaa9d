#pragma once

#include "PixelStore.h"

#include <cstdint>
#include <vector>

namespace vell {

// The bytes of an uncompressed BMP file holding `store`.
std::vector<std::uint8_t> EncodeBmp(const PixelStore& store);

} // namespace vell
