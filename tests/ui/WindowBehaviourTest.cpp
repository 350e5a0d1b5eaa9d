// The window's behaviour over the window layer's own types, one table for
// every backend: Qt's on its offscreen platform, Win32's under Wine.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "ui/WindowDriver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vell {
namespace {

// Runs a table of window scenarios against a form that paints a small picture stretched over its
// client area. For each row the test shows a fresh form, lets the loop run, performs the row's
// action and then its optional check. Unless the row says otherwise, it finally reads the client
// area back and compares it pixel by pixel with the picture as it stands then, so a stale or
// partial repaint fails. Exceptions reaching the application's hook are collected for the checks.
constexpr std::int32_t PictureWidth = 5, PictureHeight = 3;

class TTestForm final : public TForm {
public:
    TTestForm()
    {
        Timer = CreateComponent<TTimer>();
        Timer->SetEnabled(false);
        // One millisecond, so that a row which enables the timer gets its ticks quickly; until
        // then it stays off.
        Timer->SetInterval(1);
        Picture.SetSize(PictureWidth, PictureHeight);
        for (std::int32_t y = 0; y < PictureHeight; ++y)
            for (std::int32_t x = 0; x < PictureWidth; ++x) {
                std::uint8_t* pixel = Picture.ScanLine(y) + 3 * x;
                // Blue tells the column and green the row, so a pixel drawn from the wrong place
                // cannot match: (4, 2) holds blue 14, green 102, red 206.
                pixel[0] = static_cast<std::uint8_t>(10 + x);
                pixel[1] = static_cast<std::uint8_t>(100 + y);
                pixel[2] = static_cast<std::uint8_t>(200 + x + y);
            }
        OnPaint = [this](TObject*) { Present(); };
        OnClose = [this](TObject*, TCloseAction&) { ++Closes; };
    }
    void Present() { Canvas()->CopyRect(ClientRect(), *Picture.Canvas(), Rect(0, 0, PictureWidth, PictureHeight)); }

    TTimer* Timer;
    TBitmap Picture;
    int Closes = 0;
};

struct TBehaviourRow {
    const char* Name;
    friend void PrintTo(const TBehaviourRow& row, std::ostream* os) { *os << row.Name; }
    std::function<void(TTestForm&)> Act;
    bool ShowsPicture; // the client area shows the picture stretched over it afterwards
    // May be null; otherwise runs before the screen is compared, with the errors caught so far.
    std::function<void(TTestForm&, const std::vector<std::string>& errors)> Check;
};

// Changes the blue byte alone and reports nothing; a caller that wants the change listed calls
// PixelsChanged itself.
void WritePixel(TBitmap& picture, std::int32_t x, std::int32_t y, std::uint8_t blue)
{
    picture.ScanLine(y)[3 * x] = blue;
}

const TBehaviourRow Rows[] = {
    {"opening shows the picture", [](TTestForm&) {}, true, nullptr},
    {"a copy outside a paint shows once the loop has run",
     [](TTestForm& form) {
         WritePixel(form.Picture, 2, 1, 0);
         form.Present();
         form.Present();
         test::RunLoopFor(100);
     },
     true, nullptr},
    {"a change of listed pixels, presented",
     [](TTestForm& form) {
         // Taken before the write, because PixelsChanged needs the version the listed pixels are a
         // change from.
         const std::uint64_t before = form.Picture.Version();
         WritePixel(form.Picture, 4, 2, 1);
         const TPixelAt written[] = {{4, 2}};
         form.Picture.Changes().PixelsChanged(form.Picture, before, written);
         form.Present();
         test::RunLoopFor(100);
     },
     true, nullptr},
    {"grown in both directions", [](TTestForm& form) { form.SetBounds(40, 40, 420, 330); test::RunLoopFor(300); }, true,
     nullptr},
    {"grown in width only", [](TTestForm& form) { form.SetBounds(40, 40, 520, 240); test::RunLoopFor(300); }, true,
     nullptr},
    {"shrunk", [](TTestForm& form) { form.SetBounds(40, 40, 230, 170); test::RunLoopFor(300); }, true, nullptr},
    {"an error in a timer's handler goes to the error hook and the ticks go on",
     [](TTestForm& form) {
         int ticks = 0;
         form.Timer->OnTimer = [&ticks](TObject*) {
             ++ticks;
             throw EFOpenError("lens.bmp");
         };
         form.Timer->SetEnabled(true);
         // Stops at the third tick, or after 100 rounds of 20 ms, about two seconds, if the ticks
         // do not come.
         for (int i = 0; i < 100 && ticks < 3; ++i)
             test::RunLoopFor(20);
         form.Timer->SetEnabled(false);
         // The handler holds a reference to the local `ticks`, so it must go before this function
         // returns.
         form.Timer->OnTimer = nullptr;
         EXPECT_GE(ticks, 3);
     },
     true,
     [](TTestForm&, const std::vector<std::string>& errors) {
         // Leaves the check here when there are too few errors, so errors[0] below exists.
         ASSERT_GE(errors.size(), 3u);
         EXPECT_EQ(errors[0], "Cannot open file lens.bmp");
     }},
    {"closing runs OnClose and hides the window", [](TTestForm& form) { form.Close(); test::RunLoopFor(100); }, false,
     [](TTestForm& form, const std::vector<std::string>& errors) {
         EXPECT_EQ(form.Closes, 1);
         EXPECT_FALSE(form.Visible());
         EXPECT_TRUE(errors.empty());
     }},
};

class WindowBehaviourTest : public ::testing::TestWithParam<TBehaviourRow> {};

TEST_P(WindowBehaviourTest, ThePictureAndTheStateAfterwards)
{
    const TBehaviourRow& row = GetParam();
    std::vector<std::string> errors;
    Application->OnException = [&errors](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    TTestForm form;
    form.SetBounds(40, 40, 300, 220);
    form.Show();
    test::RunLoopFor(300);
    row.Act(form);
    if (row.Check)
        row.Check(form, errors);
    // The hook refers to the local `errors`. A failed ASSERT in Check returns only from Check, so
    // this still runs.
    Application->OnException = nullptr;
    if (!row.ShowsPicture)
        return;

    std::int32_t width = 0, height = 0;
    const std::vector<std::uint32_t> shown = test::ClientOnScreen(form, width, height);
    // With no width the loops would compare nothing and the test would pass.
    ASSERT_GT(width, 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = form.Picture.ScanLine(NearestSourceIndex(y, height, PictureHeight))
                                        + 3 * NearestSourceIndex(x, width, PictureWidth);
            // Red, green, blue from the high end with a zero top byte: the untouched (0, 0) gives
            // 0x00C8640A.
            const std::uint32_t expected = std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
            ASSERT_EQ(shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)],
                      expected)
                << "at " << x << "," << y << " of " << width << "x" << height;
        }
}

// GoogleTest takes only letters, digits and underscores in these names, so "opening shows the
// picture" becomes "opening_shows_the_picture". Row names must still differ after that.
INSTANTIATE_TEST_SUITE_P(Rows, WindowBehaviourTest, ::testing::ValuesIn(Rows), [](const auto& behaviour) {
    std::string name = behaviour.param.Name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
} // namespace vell
