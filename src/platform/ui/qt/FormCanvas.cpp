#include "platform/ui/qt/FormCanvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ChangeJournal.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vell {

namespace {

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

std::vector<TRect> Areas(const QRegion& region)
{
    std::vector<TRect> areas;
    areas.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& r : region)
        areas.push_back(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    return areas;
}

// A logical edge in device pixels: the client's far edge is the device
// area's far edge, so the mapping reaches the last device pixel and no
// further; the edges inside round as Qt rounds a repainted region.
std::int32_t DeviceEdge(std::int32_t logical, std::int32_t logicalExtent, std::int32_t deviceExtent, qreal ratio)
{
    if (logical >= logicalExtent)
        return deviceExtent + static_cast<std::int32_t>(std::lround((logical - logicalExtent) * ratio));
    return static_cast<std::int32_t>(std::lround(logical * ratio));
}

// Qt clips a paint to the widget's logical area times the scale, which can
// end short of the client area's device pixels: 453 logical pixels at 3 are
// 1359 device pixels, where a Wayland surface of 680 units at buffer scale 2
// has 1360. What reaches the logical area's far edge reaches the client's.
QRegion ReachFarEdges(const QRegion& clip, const QWidget& widget, qreal ratio, const TRect& client)
{
    const auto farX = static_cast<int>(widget.width() * ratio);
    const auto farY = static_cast<int>(widget.height() * ratio);
    if (client.Right <= farX && client.Bottom <= farY)
        return clip;
    QRegion reached;
    for (QRect r : clip) {
        if (r.left() + r.width() >= farX)
            r.setRight(std::max(r.right(), client.Right - 1));
        if (r.top() + r.height() >= farY)
            r.setBottom(std::max(r.bottom(), client.Bottom - 1));
        reached += r;
    }
    return reached;
}

std::uint32_t WindowPixel(const QWidget& widget)
{
    return 0xFF000000u | widget.palette().color(QPalette::Window).rgb();
}

} // namespace

TRect TFormCanvas::ClipRect() const
{
    const TRect client = Rect(0, 0, FWidget.width(), FWidget.height());
    return FPainter ? Intersect(FPaintClip, client) : client;
}

TWindowScale ScaleOf(const QWindow& window)
{
    return {window.devicePixelRatio(), window.handle()->devicePixelRatio()};
}

TRect TFormCanvas::DeviceClientRect() const
{
    const QWindow* window = FWidget.windowHandle();
    if (window && window->handle() && FWidget.isWindow()) {
        const QSize native = window->handle()->geometry().size();
        if (!native.isEmpty())
            return DeviceClientArea(native.width(), native.height(), ScaleOf(*window));
    }
    const qreal ratio = FWidget.devicePixelRatioF();
    return Rect(0, 0, static_cast<std::int32_t>(std::lround(FWidget.width() * ratio)),
                static_cast<std::int32_t>(std::lround(FWidget.height() * ratio)));
}

TRect TFormCanvas::ToDevice(const TRect& logical) const
{
    const qreal ratio = FWidget.devicePixelRatioF();
    const TRect device = DeviceClientRect();
    return Rect(DeviceEdge(logical.Left, FWidget.width(), device.Right, ratio),
                DeviceEdge(logical.Top, FWidget.height(), device.Bottom, ratio),
                DeviceEdge(logical.Right, FWidget.width(), device.Right, ratio),
                DeviceEdge(logical.Bottom, FWidget.height(), device.Bottom, ratio));
}

void TFormCanvas::BeginPaint(QPainter& painter, const TRect& clip)
{
    FPainter = &painter;
    FPaintClip = clip;
    FDirect.reset();
    FDrawn = QRegion();

    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const qreal ratio = FWidget.devicePixelRatioF();
    const QTransform transform = painter.deviceTransform();
    if (device && device->devType() == QInternal::Image && !painter.hasClipping()
        && transform.type() <= QTransform::TxScale && transform.dx() == 0 && transform.dy() == 0
        && transform.m11() == ratio && transform.m22() == ratio) {
        auto* image = static_cast<QImage*>(device);
        if (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied) {
            // The engine made the image its own when it began, so this
            // does not detach: it is the memory the painter draws on.
            FDirect = TSurface32{image->bits(), image->bytesPerLine(), 0, 0};
            const QRect bounds(0, 0, image->width(), image->height());
            const QRegion system = engine->systemClip();
            FDeviceClip = system.isEmpty() ? QRegion(bounds)
                                           : ReachFarEdges(system, FWidget, ratio, DeviceClientRect()) & bounds;
            return;
        }
    }
    painter.fillRect(ToQRect(Intersect(clip, Rect(0, 0, FWidget.width(), FWidget.height()))),
                     FWidget.palette().color(QPalette::Window));
}

void TFormCanvas::EndPaint()
{
    if (FDirect) {
        const QRegion uncovered = FDeviceClip - FDrawn;
        FillAreas(*FDirect, Areas(uncovered), WindowPixel(FWidget));
        if (FShown)
            FShown->Region -= uncovered;
    }
    FDirect.reset();
    FDeviceClip = QRegion();
    FDrawn = QRegion();
    FPainter = nullptr;
}

bool TFormCanvas::PendingCopiesCover(const TRect& area) const
{
    return !FPending.Empty() && FPendingArea.contains(ToQRect(area));
}

void TFormCanvas::DrawPendingCopies()
{
    // Taken first: a copy drawn here goes straight to the painter.
    const std::vector<TCanvasCopy> pending = FPending.Take();
    DropPendingCopies();
    for (const TCanvasCopy& copy : pending)
        Draw(copy);
}

void TFormCanvas::DropPendingCopies() noexcept
{
    FPending.Clear();
    FPendingArea = QRegion();
}

void TFormCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect)
{
    Copy({Dest, &Source, SourceRect});
}

void TFormCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect, TChangeJournal& Changes)
{
    Copy({Dest, &Source, SourceRect, &Changes});
}

void TFormCanvas::Copy(const TCanvasCopy& copy)
{
    if (FPainter) {
        Draw(copy);
        return;
    }
    // Qt draws on a widget only inside its paint event: ask for one. A
    // hidden form gets no paint until it is shown, which raises OnPaint.
    const TRect area = Intersect(copy.Dest, ClipRect());
    if (area.IsEmpty() || !FWidget.isVisible())
        return;
    FPending.Add(copy, area, ClipRect());
    const QRect covered = ToQRect(area);
    FPendingArea += covered;
    FWidget.update(covered);
}

// Samples the source straight into device pixels, so the cost follows the
// window's size and every pixel comes from the same nearest-neighbour rule
// as a picture's own canvas, whichever part is repainted.
void TFormCanvas::Draw(const TCanvasCopy& copy)
{
    const TBitmap* source = copy.Source->Bitmap();
    if (!source || source->PixelFormat() != TPixelFormat::pf24bit || source->Empty())
        return;
    const TRect& sourceRect = copy.SourceRect;
    if (copy.Dest.IsEmpty() || sourceRect.IsEmpty())
        return;
    const TRect area = Intersect(copy.Dest, ClipRect());
    if (area.IsEmpty())
        return;

    const TRect dest = ToDevice(copy.Dest);
    if (dest.IsEmpty())
        return;
    const TPixelStore& store = source->Store();
    FMap.Prepare(dest, sourceRect, store.Width(), store.Height());
    const TRect covered = Intersect(FMap.Covered(), DeviceClientRect());
    if (covered.IsEmpty())
        return;

    if (FDirect) {
        DrawDirect(*source, copy, covered);
        return;
    }

    const TRect target = Intersect(ToDevice(area), covered);
    if (target.IsEmpty())
        return;
    const qreal ratio = FWidget.devicePixelRatioF();
    if (FImage.width() != target.Width() || FImage.height() != target.Height()
        || FImage.devicePixelRatio() != ratio) {
        FImage = QImage(target.Width(), target.Height(), QImage::Format_RGB32);
        FImage.setDevicePixelRatio(ratio);
    }
    const TSurface32 surface{FImage.bits(), FImage.bytesPerLine(), target.Left, target.Top};
    const TRect whole[] = {target};
    FMap.Render(store, surface, whole);
    FPainter->drawImage(QPointF(target.Left / ratio, target.Top / ratio), FImage);
}

// Into the window's own image, which keeps what earlier paints drew: where
// it already shows the picture through the same mapping, and the copy's
// journal lists every change of the picture since, only those pixels are
// drawn.
void TFormCanvas::DrawDirect(const TBitmap& source, const TCanvasCopy& copy, const TRect& covered)
{
    const TPixelStore& store = source.Store();
    const QRegion reached = FDeviceClip & ToQRect(covered);
    FDrawn += reached;
    const TRect client = DeviceClientRect();
    const bool same = FShown && copy.Changes && FShown->Picture == source.Identity() && FShown->Dest == copy.Dest
                      && FShown->SourceRect == copy.SourceRect && FShown->StoreWidth == store.Width()
                      && FShown->StoreHeight == store.Height() && FShown->DeviceClient == client
                      && FShown->Image == FDirect->Bits && FShown->Stride == FDirect->Stride;
    bool known = false;
    const std::span<const TPixelAt> changed =
        same ? copy.Changes->PixelsSince(FShown->Watch, source, known) : std::span<const TPixelAt>();
    // Most pixels a watch lists before a whole redraw is the cheaper.
    const auto mostPixels = static_cast<std::size_t>(store.Width()) * static_cast<std::size_t>(store.Height()) / 16 + 1;
    const auto watch = [&] { return copy.Changes ? copy.Changes->Watch(source, mostPixels) : 0; };
    if (known && reached == FShown->Region) {
        FMap.RenderPixels(store, *FDirect, changed, Areas(reached));
        FShown->Watch = watch();
        return;
    }
    FMap.Render(store, *FDirect, Areas(reached));
    if (known) {
        // Drawn afresh, the reached part agrees with the watch too.
        FShown->Region += reached;
        return;
    }
    FShown = TShown{source.Identity(), watch(), copy.Dest, copy.SourceRect, client,
                    store.Width(), store.Height(), FDirect->Bits, FDirect->Stride, reached};
}

} // namespace vell
