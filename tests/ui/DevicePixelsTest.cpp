// Run at a fractional QT_SCALE_FACTOR on an offscreen screen of 997 by 799
// device pixels, which at 1.25, 1.5 and 1.75 is no whole number of logical
// pixels: a full-screen window's client area is the whole screen.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/Form.h"
#include "platform/ui/qt/FormCanvas.h"
#include "ui/UiSupport.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <cmath>

#include <gtest/gtest.h>

namespace vell {
namespace {

constexpr std::int32_t DeviceWidth = 997;
constexpr std::int32_t DeviceHeight = 799;
// Neither side divides evenly: 997 / 7 is about 142.4 and 799 / 5 is 159.8. The edges between
// source pixels therefore fall inside device pixels, where rounding differences show.
constexpr std::int32_t PictureWidth = 7;
constexpr std::int32_t PictureHeight = 5;

// The seed shifts all three channels of each pixel, so pictures painted with different seeds
// differ everywhere. With the seeds used here, 0 and 3, the largest value is 3 + 80 = 83 and no
// byte wraps.
void Paint(TBitmap& picture, std::uint8_t seed)
{
    for (std::int32_t y = 0; y < PictureHeight; ++y)
        for (std::int32_t x = 0; x < PictureWidth; ++x) {
            std::uint8_t* pixel = picture.ScanLine(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(seed + 10 * x);
            pixel[1] = static_cast<std::uint8_t>(seed + 20 * y);
            pixel[2] = static_cast<std::uint8_t>(seed + 7 * (x + y));
        }
}

// The expected colour comes from the device size and not from the logical one; scaling in logical
// pixels first would pick other source pixels near the edges.
QRgb Mapped(const TBitmap& picture, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* pixel = picture.ScanLine(NearestSourceIndex(y, DeviceHeight, PictureHeight))
                                + 3 * NearestSourceIndex(x, DeviceWidth, PictureWidth);
    return qRgb(pixel[2], pixel[1], pixel[0]);
}

// The window's own image, in device pixels (it may reach past the window).
QImage BackingStore(QWidget& window)
{
    // The cast relies on the backing store painting into a QImage, as Qt's raster stores do. The
    // copy keeps an earlier picture intact when the window repaints.
    return static_cast<QImage*>(window.backingStore()->paintDevice())->copy();
}

class DevicePixelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture.SetSize(PictureWidth, PictureHeight);
        Paint(picture, 0);
        form.OnPaint = [this](TObject*) {
            form.Canvas()->CopyRect(form.ClientRect(), *picture.Canvas(), Rect(0, 0, PictureWidth, PictureHeight));
        };
        form.Show();
        Widget(form)->showFullScreen();
        // Going full screen may take several turns of the event loop. The result is not asserted
        // here; the mapping test checks the rectangle itself.
        test::ProcessUntil([this] { return canvas().DeviceClientRect() == Rect(0, 0, DeviceWidth, DeviceHeight); });
        test::ProcessFor(20);
    }
    TFormCanvas& canvas() { return *static_cast<TFormCanvas*>(form.Canvas()); }

    TForm form;
    TBitmap picture;
};

TEST_F(DevicePixelsTest, TheMappingCoversExactlyTheDevicePixelClientArea)
{
    // At a ratio of 1 logical and device pixels coincide and the test would prove nothing.
    ASSERT_NE(Widget(form)->devicePixelRatioF(), 1.0) << "run with QT_SCALE_FACTOR set";
    ASSERT_EQ(canvas().DeviceClientRect(), Rect(0, 0, DeviceWidth, DeviceHeight));
    Widget(form)->repaint();
    const QImage shown = BackingStore(*Widget(form));
    ASSERT_GE(shown.width(), DeviceWidth);
    ASSERT_GE(shown.height(), DeviceHeight);
    for (std::int32_t y = 0; y < DeviceHeight; ++y)
        for (std::int32_t x = 0; x < DeviceWidth; ++x)
            ASSERT_EQ(shown.pixel(x, y), Mapped(picture, x, y)) << "at " << x << "," << y;
}

TEST_F(DevicePixelsTest, ARepaintedPartShowsThatPartOfTheSameDeviceMapping)
{
    Widget(form)->repaint();
    const QImage before = BackingStore(*Widget(form));
    // Changes the source without repainting, so that new colours can come only from the partial
    // repaint below.
    Paint(picture, 3);
    // At a ratio of 1.25 the left edge is 126.25 and the top 83.75, so the part begins between
    // device pixels.
    const QRect part(101, 67, 211, 150); // logical, odd edges on purpose
    Widget(form)->repaint(part);
    const QImage after = BackingStore(*Widget(form));
    int changed = 0;
    for (std::int32_t y = 0; y < DeviceHeight; ++y)
        for (std::int32_t x = 0; x < DeviceWidth; ++x) {
            const QRgb now = after.pixel(x, y);
            if (now != before.pixel(x, y)) {
                ++changed;
                // A changed pixel must match the full-screen mapping; scaling the picture into the
                // part alone would fail here.
                ASSERT_EQ(now, Mapped(picture, x, y)) << "at " << x << "," << y;
            }
        }
    const qreal ratio = Widget(form)->devicePixelRatioF();
    // Guards against a repaint that changed too little. At 1.25 the part covers 211 * 150 *
    // 1.5625, about 49453 device pixels, and more than 44507 must have changed; the tenth leaves
    // room for its edges.
    EXPECT_GT(changed, static_cast<int>(part.width() * part.height() * ratio * ratio * 0.9));
}

TEST(DeviceFrameTest, TheOuterFrameFollowsTheLayoutInDevicePixels)
{
    TForm form;
    form.SetBounds(200, 111, 457, 402);
    form.Show();
    QWindow& window = *Widget(form)->windowHandle();
    const qreal ratio = window.devicePixelRatio();
    ASSERT_NE(ratio, 1.0) << "run with QT_SCALE_FACTOR set";
    // Position and size are rounded separately, halves away from zero. At 1.25 the top 111 becomes
    // 139 and the height 402 (502.5) becomes 503; rounding the bottom edge 513 to 641 and
    // subtracting would give 502.
    const auto device = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    const QRect expected(device(200), device(111), device(457), device(402));
    // The platform window's geometry is in device pixels and excludes the frame, so the margins
    // are added to get the outer rectangle.
    const auto frame = [&] { return window.handle()->geometry().marginsAdded(window.handle()->frameMargins()); };
    // Waits for the geometry to settle; the check after it repeats the comparison so that a
    // failure prints both rectangles.
    test::ProcessUntil([&] { return frame() == expected; });
    EXPECT_EQ(frame(), expected);
    EXPECT_EQ(static_cast<TFormCanvas*>(form.Canvas())->DeviceClientRect().Right, window.handle()->geometry().width());
}

} // namespace
} // namespace vell
