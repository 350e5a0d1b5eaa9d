#pragma once

#include "platform/graphics/PixelStore.h"

namespace vell::samples {

inline constexpr std::int32_t LandscapeWidth = 640;
inline constexpr std::int32_t LandscapeHeight = 480;
inline constexpr std::int32_t LensSize = 160;

// Hills under a sky with a sun, 24 bits a pixel.
TPixelStore MakeLandscape();
// Leaves scattered over dark foliage, 8 bits a pixel with a palette, the
// landscape's size.
TPixelStore MakeLeafs();
// A square lens, bright in the centre and black toward its edges.
TPixelStore MakeLens();

} // namespace vell::samples
