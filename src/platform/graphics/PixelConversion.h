#pragma once

#include "PixelStore.h"

namespace vell {

// A new bottom-up 24-bit store with the pixels of `source`, whatever its
// depth. Channels narrower than 8 bits scale as v × 255 / max, rounded.
TPixelStore ConvertToBgr24(const TPixelStore& source);

} // namespace vell
