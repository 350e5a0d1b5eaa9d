#include "platform/ui/qt/FormCanvas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>

namespace vell {

namespace {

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

} // namespace

TWindowScale ScaleOf(const QWindow& window)
{
    return {window.devicePixelRatio(), window.handle()->devicePixelRatio()};
}

TRect TFormCanvas::ClientRect() const
{
    return Rect(0, 0, FWidget.width(), FWidget.height());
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

bool TFormCanvas::Showing() const
{
    return FWidget.isVisible();
}

void TFormCanvas::AskForPaint(const TRect& area)
{
    // Qt marks a window as having an update request on its way before it
    // makes the event, and makes no other until that one arrives: when
    // making it runs out of memory, the window would never paint again.
    // Such a lost request is sent anew, now or with the next paint asked.
    if (FUpdateLost)
        SendLostUpdate();
    try {
        FWidget.update(QRect(area.Left, area.Top, area.Width(), area.Height()));
    } catch (...) {
        FUpdateLost = true;
        SendLostUpdate();
        throw;
    }
}

void TFormCanvas::SendLostUpdate() noexcept
{
    try {
        // The queue owns the event from the call on, whatever happens in it.
        QCoreApplication::postEvent(FWidget.window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        FUpdateLost = false;
    } catch (...) {
        // Still short of memory: the next paint asked tries again.
    }
}

// Never kept: see the class.
std::optional<TWindowImage> TFormCanvas::Image()
{
    if (FDirect) {
        // The engine made the image its own when it began, so this does
        // not detach: it is the memory the painter draws on.
        return TWindowImage{{FDirect->bits(), FDirect->bytesPerLine(), 0, 0}, false};
    }
    const TRect device = DeviceClientRect();
    if (device.IsEmpty())
        return std::nullopt;
    if (FImage.width() != device.Width() || FImage.height() != device.Height()) {
        FImage = QImage(device.Width(), device.Height(), QImage::Format_RGB32);
        if (FImage.isNull())
            return std::nullopt;
    }
    FImage.setDevicePixelRatio(FWidget.devicePixelRatioF());
    return TWindowImage{{FImage.bits(), FImage.bytesPerLine(), 0, 0}, false};
}

std::uint32_t TFormCanvas::WindowColour() const
{
    return FWidget.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
}

QImage* TFormCanvas::DirectTarget(QPainter& painter) const
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const qreal ratio = FWidget.devicePixelRatioF();
    const QTransform transform = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping()
        || transform.type() > QTransform::TxScale || transform.dx() != 0 || transform.dy() != 0
        || transform.m11() != ratio || transform.m22() != ratio)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return image;
}

TRegion TFormCanvas::Reach(QPainter& painter, QImage* direct, const TRect& bounds) const
{
    if (!direct)
        return TRegion(ToDevice(bounds));
    const QRect whole(0, 0, direct->width(), direct->height());
    const QRegion system = painter.paintEngine()->systemClip();
    return TRegion(system.isEmpty() ? QRegion(whole)
                                    : ReachFarEdges(system, FWidget, FWidget.devicePixelRatioF(), DeviceClientRect())
                                          & whole);
}

// One to one in device pixels.
void TFormCanvas::Put(QPainter& painter, const TRegion& shown)
{
    if (FImage.isNull())
        return;
    const qreal ratio = FImage.devicePixelRatio();
    for (const QRect& r : shown.Native())
        painter.drawImage(QRectF(r.left() / ratio, r.top() / ratio, r.width() / ratio, r.height() / ratio), FImage,
                          QRectF(r));
}

} // namespace vell
