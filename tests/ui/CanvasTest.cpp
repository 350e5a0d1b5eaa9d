#include "platform/ui/qt/FormCanvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"
#include "platform/ui/Form.h"
#include "ui/UiSupport.h"

#include <QBackingStore>
#include <QImage>
#include <QPaintDevice>

#include <gtest/gtest.h>

namespace vell {
namespace {

// A 5 by 3 picture whose every pixel has its own colour.
std::unique_ptr<TBitmap> Pattern()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(5, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            // A row holds three bytes a pixel in the order blue, green, red. Blue tells the column
            // and green the row, so a wrong source index shows up in the colour: pixel (4, 2) is
            // blue 14, green 102, red 206.
            std::uint8_t* pixel = bitmap->ScanLine(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(10 + x);   // blue
            pixel[1] = static_cast<std::uint8_t>(100 + y);  // green
            pixel[2] = static_cast<std::uint8_t>(200 + x + y); // red
        }
    return bitmap;
}

// Rebuilds the colour from Pattern's formulas instead of reading the bitmap; the 5 and 3 must
// match the size set there. qRgb takes red first, the reverse of the byte order.
QRgb Expected(std::int32_t x, std::int32_t y, const TRect& client)
{
    const std::int32_t sx = NearestSourceIndex(x, client.Width(), 5);
    const std::int32_t sy = NearestSourceIndex(y, client.Height(), 3);
    return qRgb(200 + sx + sy, 100 + sy, 10 + sx);
}

void ExpectMapping(const QImage& shown, const TRect& client)
{
    ASSERT_GE(shown.width(), client.Width());
    for (std::int32_t y = 0; y < client.Height(); ++y)
        for (std::int32_t x = 0; x < client.Width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), Expected(x, y, client)) << "at " << x << "," << y;
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 101, 67);
        form.OnPaint = [this](TObject*) {
            ++paints;
            form.Canvas()->CopyRect(form.ClientRect(), *picture->Canvas(), Rect(0, 0, 5, 3));
        };
        form.Show();
        test::ProcessFor(20);
    }
    TForm form;
    // Built with the fixture, before SetUp runs, so the first paint already has its source.
    std::unique_ptr<TBitmap> picture = Pattern();
    int paints = 0;
};

TEST_F(CanvasTest, PaintingMapsThePictureNearestNeighbourOverTheClientArea)
{
    // grab renders the widget through OnPaint. Format_RGB32 gives opaque pixels, which compare
    // equal to qRgb values.
    ExpectMapping(Widget(form)->grab().toImage().convertToFormat(QImage::Format_RGB32), form.ClientRect());
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

TEST_F(CanvasTest, CopiesOutsidePaintingAreShownByOneDrawOnceTheLoopHasRun)
{
    // Lets paints still pending from SetUp finish, so that they are not counted below.
    test::ProcessFor(20);
    const int paintsBefore = paints;
    PaintCounter counter(*Widget(form));
    const TRect client = form.ClientRect();
    // The sizes are swapped here to find where source column 2 starts on screen. A column is a
    // fifth of the width, so the added tenth reaches its middle: with a width of 100, 10 of its 20
    // pixels. Half the height falls in row 1 of 3.
    const QPoint inside(NearestSourceIndex(2, 5, client.Width()) + client.Width() / 10, client.Height() / 2);
    form.Canvas()->CopyRect(client, *picture->Canvas(), Rect(0, 0, 5, 3));
    // Pattern gave this byte the value 101, so a green of 0 on screen proves that the picture was
    // read after this change.
    picture->ScanLine(1)[3 * 2 + 1] = 0; // green of (2, 1)
    form.Canvas()->CopyRect(client, *picture->Canvas(), Rect(0, 0, 5, 3));
    EXPECT_EQ(counter.Paints, 0) << "nothing is drawn before the loop runs";
    test::ProcessFor(20);
    EXPECT_EQ(counter.Paints, 1);
    EXPECT_EQ(paints, paintsBefore) << "the copies draw themselves, not through OnPaint";
    EXPECT_EQ(qGreen(test::Presented(*Widget(form)).pixel(inside)), 0);
}

// A copy waiting for its paint is forgotten when the form is hidden, so
// that a source gone by then is never read.
TEST_F(CanvasTest, HidingTheFormDropsTheCopiesThatWait)
{
    auto gone = Pattern();
    form.Canvas()->CopyRect(form.ClientRect(), *gone->Canvas(), Rect(0, 0, 5, 3));
    Widget(form)->hide();
    // Must follow the hide: until then the waiting copy still refers to this bitmap's canvas.
    gone.reset();
    form.Show();
    test::ProcessFor(20);
    ExpectMapping(Widget(form)->grab().toImage().convertToFormat(QImage::Format_RGB32), form.ClientRect());
}

TEST_F(CanvasTest, ClipRectIsTheRepaintedAreaWhilePaintingAndTheClientAreaOtherwise)
{
    EXPECT_EQ(form.Canvas()->ClipRect(), form.ClientRect());
    TRect seen;
    form.OnPaint = [&](TObject*) { seen = form.Canvas()->ClipRect(); };
    Widget(form)->repaint(10, 20, 30, 5);
    // repaint takes a position and a size, Rect takes edges: 10 + 30 = 40 and 20 + 5 = 25.
    EXPECT_EQ(seen, Rect(10, 20, 40, 25));
}

// Qt's backing store may hand a paint a buffer that holds something else
// than the last paint drew, at the address an earlier one had (Wayland's
// does, around a resize, under load). A paint after a few pixels changed
// must still show the whole picture, not those pixels on what the buffer
// held.
TEST_F(CanvasTest, APaintIntoABufferThatLostTheLastFrameShowsTheWholePicture)
{
    const TRect client = form.ClientRect();
    const auto present = [&] { form.Canvas()->CopyRect(client, *picture->Canvas(), Rect(0, 0, 5, 3)); };
    form.OnPaint = [&](TObject*) { present(); };
    present();
    test::ProcessFor(20);
    ASSERT_EQ(Widget(form)->backingStore()->paintDevice()->devType(), QInternal::Image);
    auto& buffer = *static_cast<QImage*>(Widget(form)->backingStore()->paintDevice());
    ExpectMapping(buffer.convertToFormat(QImage::Format_RGB32), client);

    buffer.fill(Qt::white);
    const std::uint64_t before = picture->Version();
    picture->ScanLine(1)[3 * 2 + 1] = 0; // green of (2, 1)
    const TPixelAt written[] = {{2, 1}};
    picture->Changes().PixelsChanged(*picture, before, written);
    present();
    test::ProcessFor(20);

    const QImage shown = buffer.convertToFormat(QImage::Format_RGB32);
    for (std::int32_t y = 0; y < client.Height(); ++y)
        for (std::int32_t x = 0; x < client.Width(); ++x) {
            const std::int32_t sx = NearestSourceIndex(x, client.Width(), 5);
            const std::int32_t sy = NearestSourceIndex(y, client.Height(), 3);
            const QRgb expected = sx == 2 && sy == 1 ? qRgb(203, 0, 12) : Expected(x, y, client);
            ASSERT_EQ(shown.pixel(x, y), expected) << "at " << x << "," << y;
        }
}

// The offscreen platform gives windows a frame of its own.
TEST_F(CanvasTest, OuterSizeIncludesTheFrame)
{
    EXPECT_EQ(form.Width(), 101);
    EXPECT_EQ(form.Height(), 67);
    const QMargins frame = Widget(form)->windowHandle()->frameMargins();
    EXPECT_EQ(form.ClientWidth(), 101 - frame.left() - frame.right());
    EXPECT_EQ(form.ClientHeight(), 67 - frame.top() - frame.bottom());
}

} // namespace
} // namespace vell
