#pragma once

#include "platform/graphics/Rect.h"

#include <cstdint>

namespace vell {

// How a top-level window's three kinds of pixels relate. The layout is in
// logical pixels; the platform window reports its geometry and frame in its
// own, native pixels; the picture is drawn in device pixels. On X11 and on
// Qt's offscreen platform native pixels are device pixels. On Wayland they
// are the surface's logical units (times QT_SCALE_FACTOR, when set), and the
// buffer holds Buffer device pixels per unit: the output's integer scale, or
// a fractional scale where the compositor offers one.
struct TWindowScale {
    double Device = 1; // device pixels per logical pixel
    double Buffer = 1; // device pixels per native pixel

    double Native() const noexcept { return Device / Buffer; }
};

// A length of the layout in native pixels, rounded to nearest.
std::int32_t NativeLength(std::int32_t logical, const TWindowScale& scale) noexcept;

// A logical length that the platform turns into `native` pixels, or the
// nearest it can.
std::int32_t LogicalLength(std::int32_t native, const TWindowScale& scale) noexcept;

// The client area in device pixels from the platform window's size: the size
// itself where native pixels are the device's (at a fractional scale that need
// not be the logical size times the scale), else the buffer's extent.
TRect DeviceClientArea(std::int32_t nativeWidth, std::int32_t nativeHeight, const TWindowScale& scale) noexcept;

} // namespace vell
