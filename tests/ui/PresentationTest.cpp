// The presentation core over a window of its own making: an image it can
// replace between paints, as a toolkit's backing store may.

#include "platform/ui/Presentation.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/qt/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

namespace vell {
namespace {

constexpr std::int32_t Width = 24, Height = 18; // the client area
constexpr std::int32_t PictureWidth = 8, PictureHeight = 6;
constexpr std::uint32_t White = 0xFFFFFFFFu;

class TFakeWindow final : public TPresentation<TFakeWindow, TRegion> {
public:
    static constexpr bool KeepsImage = true;
    TRect ClientRect() const { return Rect(0, 0, Width, Height); }
    TRect DeviceClientRect() const { return ClientRect(); }
    TRect ToDevice(const TRect& r) const { return r; }
    bool Showing() const { return true; }
    void AskForPaint(const TRect&) { ++Asked; }
    std::optional<TWindowImage> Image()
    {
        return TWindowImage{{reinterpret_cast<std::uint8_t*>(Pixels.data()), Width * 4, 0, 0}, Kept};
    }
    // A paint of the whole client area, as the toolkit sends it.
    void PaintAll()
    {
        Paint(TRegion(ClientRect()), ClientRect(), 0xFFFFFF, [] {});
    }

    std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(Width * Height, White);
    bool Kept = true;
    int Asked = 0;
};

std::uint32_t Shown(const TBitmap& picture, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* p = picture.ScanLine(NearestSourceIndex(y, Height, PictureHeight))
                            + 3 * NearestSourceIndex(x, Width, PictureWidth);
    return 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

struct TPaintCase {
    const char* Name;
    bool Replaced; // the image holds something else than the last paint drew
    bool Kept;     // what the backend says of it
};

const TPaintCase PaintCases[] = {
    {"kept image: the listed pixels alone are drawn", false, true},
    {"new buffer at the old address: the whole area is drawn", true, false},
};

class PresentationTest : public ::testing::TestWithParam<TPaintCase> {};

TEST_P(PresentationTest, APaintAfterListedChangesShowsThePicture)
{
    const TPaintCase& row = GetParam();
    TBitmap picture;
    picture.SetSize(PictureWidth, PictureHeight);
    for (std::int32_t y = 0; y < PictureHeight; ++y)
        for (std::int32_t x = 0; x < 3 * PictureWidth; ++x)
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(17 * y + 5 * x);
    TFakeWindow window;
    const auto present = [&] { window.CopyRect(window.ClientRect(), *picture.Canvas(), Rect(0, 0, PictureWidth, PictureHeight)); };
    present();
    EXPECT_EQ(window.Asked, 1);
    window.PaintAll();

    // A pixel the picture does not show at (0, 0) of the image, left there
    // by the toolkit, say: only a whole redraw covers it.
    window.Pixels[0] = 0xFF010203u;
    if (row.Replaced)
        std::fill(window.Pixels.begin(), window.Pixels.end(), White);
    window.Kept = row.Kept;
    // A noise tick's way of changing the picture: a pixel, listed.
    const std::uint64_t before = picture.Version();
    picture.ScanLine(3)[3 * 5] = 0x99;
    const TPixelAt written[] = {{5, 3}};
    picture.Changes().PixelsChanged(picture, before, written);
    present();
    window.PaintAll();

    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            const bool marked = x == 0 && y == 0 && !row.Replaced;
            ASSERT_EQ(window.Pixels[static_cast<std::size_t>(y * Width + x)],
                      marked ? 0xFF010203u : Shown(picture, x, y))
                << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Paints, PresentationTest, ::testing::ValuesIn(PaintCases), [](const auto& paint) {
    return paint.param.Replaced ? std::string("Replaced") : std::string("Kept");
});

} // namespace
} // namespace vell
