#pragma once

#include "platform/ui/Presentation.h"
#include "platform/ui/qt/WindowScale.h"
#include "platform/ui/qt/Region.h"

#include <QImage>

#include <cstdint>
#include <optional>

class QPainter;
class QWidget;
class QWindow;

namespace vell {

// The scales of a window that has its platform window.
TWindowScale ScaleOf(const QWindow& window);

// The canvas of a form's client area. Qt draws on a widget only inside its
// paint event, which Qt sends before its event loop next waits.
//
// Copies are worked out in device pixels over the whole device-pixel client
// area, whatever the scale, into an image of the canvas's own that lasts
// from paint to paint; each paint puts the part it repaints on the
// painter's device one to one. Qt's backing store is not that image: on
// Wayland it may hand a paint a new or recycled buffer.
class TFormCanvas final : public TPresentation<TFormCanvas, TRegion> {
public:
    explicit TFormCanvas(QWidget& widget) noexcept : FWidget(widget) {}

    // The form's paint event over `bounds`, which raises OnPaint through
    // RaiseOnPaint. The form paints no background of its own.
    template <class RaiseOnPaint>
    void PaintEvent(QPainter& painter, const TRect& bounds, RaiseOnPaint&& Raise)
    {
        QImage* direct = DirectTarget(painter);
        const TRegion reach = Reach(painter, direct, bounds);
        Put(painter, direct, Paint(reach, bounds, WindowColour(), Raise));
    }

    // The client area in device pixels, from the platform window's size
    // (DeviceClientArea).
    TRect DeviceClientRect() const;

    // What the presentation asks of its backend.
    TRect ClientRect() const;
    TRect ToDevice(const TRect& logical) const;
    bool Showing() const;
    void AskForPaint(const TRect& area);
    std::optional<TWindowImage> Image();

private:
    // The painter's image where it draws on a 32-bit image at the window's
    // own scale (the backing store in a paint event); none elsewhere (a
    // grab, say).
    QImage* DirectTarget(QPainter& painter) const;
    TRegion Reach(QPainter& painter, QImage* direct, const TRect& bounds) const;
    void Put(QPainter& painter, QImage* direct, const TRegion& shown);
    std::uint32_t WindowColour() const;

    QWidget& FWidget;
    // Reallocated only when the device size changes.
    QImage FImage;
};

} // namespace vell
