/*
 * Draws stretched copies of 24-bit bitmaps on a Qt widget. BeginPaint and EndPaint bracket a paint
 * event, and the painter pointer set between them decides the path: with it CopyRect draws at
 * once, without it the copy is parked in FPending and a repaint is forced, during which
 * DrawPendingCopy draws it. Draw uses the painter unchecked, so it must run only between the two
 * calls.
 */
#include "platform/ui/FormCanvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vell {

namespace {

TRect Intersect(const TRect& a, const TRect& b)
{
    return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
}

std::int32_t ToDevice(std::int32_t logical, qreal ratio)
{
    return static_cast<std::int32_t>(std::lround(logical * ratio));
}

} // namespace

TRect TFormCanvas::ClipRect() const
{
    const TRect client = Rect(0, 0, FWidget.width(), FWidget.height());
    return FPainter ? Intersect(FPaintClip, client) : client;
}

void TFormCanvas::BeginPaint(QPainter& painter, const TRect& clip) noexcept
{
    FPainter = &painter;
    FPaintClip = clip;
}

void TFormCanvas::EndPaint() noexcept
{
    FPainter = nullptr;
}

bool TFormCanvas::PendingCopyCovers(const TRect& area) const noexcept
{
    // The overlap equals `area` only when `area` lies wholly inside the destination.
    return FPending && Intersect(FPending->Dest, area) == area;
}

void TFormCanvas::DrawPendingCopy()
{
    if (!FPending)
        return;
    Draw(*FPending);
    FPending.reset();
}

void TFormCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect)
{
    if (FPainter) {
        Draw({Dest, &Source, SourceRect});
        return;
    }
    // Qt draws on a widget only inside its paint event: repaint the
    // destination now and draw the copy there.
    const TRect area = Intersect(Dest, ClipRect());
    if (area.IsEmpty())
        return;
    FPending = TCopy{Dest, &Source, SourceRect};
    // repaint() runs the paint event before it returns. The reset after it drops a copy that no
    // event drew, so the borrowed Source pointer does not outlive this call.
    FWidget.repaint(area.Left, area.Top, area.Width(), area.Height());
    FPending.reset();
}

// Samples the source straight into an image of the repainted part of the
// destination, in device pixels, so the cost follows the window's size and
// every pixel comes from the same nearest-neighbour rule as a picture's
// own canvas.
void TFormCanvas::Draw(const TCopy& copy)
{
    const TBitmap* source = copy.Source->Bitmap();
    // The sampling below reads three bytes per pixel, so other formats are skipped.
    if (!source || source->PixelFormat() != TPixelFormat::pf24bit || source->Empty())
        return;
    const TRect& sourceRect = copy.SourceRect;
    if (copy.Dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    const TRect area = Intersect(copy.Dest, ClipRect());
    if (area.IsEmpty())
        return;

    const qreal ratio = FWidget.devicePixelRatioF();
    // Edges are scaled rather than widths, so neighbouring rectangles still meet: at ratio 1.5,
    // [1, 2) becomes [2, 3) and [2, 3) becomes [3, 5).
    const TRect dest = Rect(ToDevice(copy.Dest.Left, ratio), ToDevice(copy.Dest.Top, ratio),
                            ToDevice(copy.Dest.Right, ratio), ToDevice(copy.Dest.Bottom, ratio));
    const TRect target = Rect(ToDevice(area.Left, ratio), ToDevice(area.Top, ratio),
                              ToDevice(area.Right, ratio), ToDevice(area.Bottom, ratio));
    // Rounding can empty a rectangle at ratios below 1: at 0.4, [0, 1) becomes [0, 0).
    if (target.IsEmpty() || dest.IsEmpty())
        return;

    const PixelStore& store = source->Store();
    QImage image(target.Width(), target.Height(), QImage::Format_RGB32);
    // Pixels whose source lies outside the picture are never written below and keep this
    // background.
    image.fill(FWidget.palette().color(QPalette::Window));

    // Byte offset of each column's source pixel, -1 outside the picture.
    std::vector<std::ptrdiff_t> columns(static_cast<std::size_t>(target.Width()));
    for (std::int32_t x = target.Left; x < target.Right; ++x) {
        // The index is taken from the whole destination, not the repainted part, so a partial
        // repaint picks the same source pixels as a full one.
        const std::int32_t sx = sourceRect.Left + NearestSourceIndex(x - dest.Left, dest.Width(), sourceRect.Width());
        columns[static_cast<std::size_t>(x - target.Left)] = sx >= 0 && sx < store.Width() ? 3 * std::ptrdiff_t{sx} : -1;
    }

    // The source row held by the image line just above, or -1 if that line was left as background.
    // When enlarging, successive lines often share a source row and are copied instead of sampled
    // again.
    std::int32_t previousRow = -1;
    for (std::int32_t y = target.Top; y < target.Bottom; ++y) {
        const std::int32_t sy = sourceRect.Top + NearestSourceIndex(y - dest.Top, dest.Height(), sourceRect.Height());
        if (sy < 0 || sy >= store.Height()) {
            previousRow = -1;
            continue;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y - target.Top));
        if (sy == previousRow) {
            std::memcpy(out, image.constScanLine(y - target.Top - 1), static_cast<std::size_t>(image.bytesPerLine()));
            continue;
        }
        const std::uint8_t* row = store.Row(sy);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] < 0)
                continue;
            const std::uint8_t* pixel = row + columns[i];
            // The store holds blue, green, red: bytes 10, 20, 30 (hex) become 0xFF302010.
            out[i] = 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
        }
        previousRow = sy;
    }
    // With the ratio set, Qt takes the image's size as device pixels; dividing the origin by the
    // same ratio puts each image pixel on one device pixel.
    image.setDevicePixelRatio(ratio);
    FPainter->drawImage(QPointF(target.Left / ratio, target.Top / ratio), image);
}

} // namespace vell
