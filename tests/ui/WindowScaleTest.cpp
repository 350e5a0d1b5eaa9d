// The three kinds of pixels of a window on each platform: the layout's
// 457 by 402 outer frame and a client area of 451 by 369 logical pixels,
// as Qt's Wayland frame (3 units at the sides and bottom, 30 on top) leaves.
#include "platform/ui/qt/WindowScale.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace vell {
namespace {

struct ScaleCase {
    const char* Name;
    friend void PrintTo(const ScaleCase& row, std::ostream* os) { *os << row.Name; }
    TWindowScale Scale;
    std::int32_t NativeOuterWidth, NativeOuterHeight; // NativeLength of 457 and 402
    std::int32_t NativeClientWidth, NativeClientHeight; // what the platform window reports
    std::int32_t DeviceWidth, DeviceHeight;             // DeviceClientArea of that
};

const ScaleCase Cases[] = {
    // Native pixels are device pixels: the client is the native size, even
    // where that is no whole number of logical pixels.
    {"x11_at_1", {1, 1}, 457, 402, 451, 369, 451, 369},
    {"x11_at_1_25", {1.25, 1}, 571, 503, 564, 461, 564, 461},
    {"x11_at_1_5_halves_round_up", {1.5, 1}, 686, 603, 677, 554, 677, 554},
    // The surface is in logical units and its buffer holds the scale.
    {"wayland_at_1", {1, 1}, 457, 402, 451, 369, 451, 369},
    {"wayland_at_2", {2, 2}, 457, 402, 451, 369, 902, 738},
    {"wayland_at_3", {3, 3}, 457, 402, 451, 369, 1353, 1107},
    // QT_SCALE_FACTOR=1.5 on an output of scale 2: Qt scales the surface's
    // units by 1.5 and the buffer by 2.
    {"wayland_at_2_qt_factor_1_5", {3, 2}, 686, 603, 680, 570, 1360, 1140},
    // A fractional buffer scale, where the compositor offers one.
    {"wayland_fractional_1_5", {1.5, 1.5}, 457, 402, 451, 369, 677, 554},
    {"wayland_fractional_1_25", {1.25, 1.25}, 457, 402, 451, 369, 564, 461},
};

class WindowScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleTest, TheFrameIsInNativePixelsAndTheClientAreaInDevicePixels)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(NativeLength(457, c.Scale), c.NativeOuterWidth);
    EXPECT_EQ(NativeLength(402, c.Scale), c.NativeOuterHeight);
    EXPECT_EQ(DeviceClientArea(c.NativeClientWidth, c.NativeClientHeight, c.Scale),
              Rect(0, 0, c.DeviceWidth, c.DeviceHeight));
    // The logical size asked for comes back as the native size Qt gives.
    EXPECT_EQ(NativeLength(LogicalLength(c.NativeClientWidth, c.Scale), c.Scale), c.NativeClientWidth);
}

INSTANTIATE_TEST_SUITE_P(Platforms, WindowScaleTest, ::testing::ValuesIn(Cases),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell
