// The Win32 window in its own process: what it shows after the frame's
// maximise and restore, beside the behaviour every backend shares
// (WindowBehaviourTest.cpp).

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/Form.h"
#include "platform/ui/win32/Native.h"
#include "ui/WindowDriver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vell {
namespace {

struct TShowCase {
    const char* Name;
    friend void PrintTo(const TShowCase& row, std::ostream* os) { *os << row.Name; }
    std::vector<int> Commands; // ShowWindow's, in turn
};

const TShowCase ShowCases[] = {
    {"maximised", {SW_MAXIMIZE}},
    {"maximised_and_restored", {SW_MAXIMIZE, SW_RESTORE}},
};

class FormShowTest : public ::testing::TestWithParam<TShowCase> {};

// The platform's default repaints only what a growth uncovers and nothing
// when the window shrinks; the window draws the whole picture at every size.
TEST_P(FormShowTest, ShowsTheWholePictureAtTheNewSize)
{
    TBitmap picture;
    picture.SetSize(5, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 15; ++x)
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(40 * y + 9 * x);
    TForm form;
    form.OnPaint = [&](TObject*) { form.Canvas()->CopyRect(form.ClientRect(), *picture.Canvas(), Rect(0, 0, 5, 3)); };
    form.SetBounds(40, 40, 300, 220);
    form.Show();
    test::RunLoopFor(300);
    for (const int command : GetParam().Commands) {
        ::ShowWindow(Handle(form), command);
        test::RunLoopFor(300);
    }

    std::int32_t width = 0, height = 0;
    const std::vector<std::uint32_t> shown = test::ClientOnScreen(form, width, height);
    ASSERT_GT(width, 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = picture.ScanLine(NearestSourceIndex(y, height, 3)) + 3 * NearestSourceIndex(x, width, 5);
            const std::uint32_t expected = std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
            ASSERT_EQ(shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)],
                      expected)
                << "at " << x << "," << y << " of " << width << "x" << height;
        }
}

INSTANTIATE_TEST_SUITE_P(Frame, FormShowTest, ::testing::ValuesIn(ShowCases),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell
