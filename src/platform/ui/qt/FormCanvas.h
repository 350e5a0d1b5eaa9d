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
// area, whatever the scale. Where the painter draws on a 32-bit image at
// the window's own scale (the backing store in a paint event), a copy
// writes straight into that image; elsewhere (a grab, say) it goes through
// an image of the canvas's own, put on the painter one to one. Either way a
// paint draws the whole area it repaints: Qt asks that of a paint event,
// and its backing store may hand one a new or recycled buffer (Wayland's
// does), so the pixels the last paint drew are never taken to be there.
// Drawing the whole area straight into the backing store costs less than
// keeping an image of our own to redraw a noise tick's pixels in and
// copying it over.
class TFormCanvas final : public TPresentation<TFormCanvas, TRegion> {
public:
    explicit TFormCanvas(QWidget& widget) noexcept : FWidget(widget) {}

    // The form's paint event over `bounds`, which raises OnPaint through
    // RaiseOnPaint. The form paints no background of its own.
    template <class RaiseOnPaint>
    void PaintEvent(QPainter& painter, const TRect& bounds, RaiseOnPaint&& Raise)
    {
        FDirect = DirectTarget(painter);
        const TRegion reach = Reach(painter, FDirect, bounds);
        const TRegion shown = Paint(reach, bounds, WindowColour(), Raise);
        if (!FDirect)
            Put(painter, shown);
        FDirect = nullptr;
    }

    // The client area in device pixels, from the platform window's size
    // (DeviceClientArea).
    TRect DeviceClientRect() const;

    // What the presentation asks of its backend.
    static constexpr bool KeepsImage = false;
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
    void Put(QPainter& painter, const TRegion& shown);
    std::uint32_t WindowColour() const;
    void SendLostUpdate() noexcept;

    QWidget& FWidget;
    // During a paint: the painter's image, when it has one.
    QImage* FDirect = nullptr;
    // Otherwise copies go through this image, reallocated only when the
    // device size changes.
    QImage FImage;
    // An update request that Qt marked as sent but could not make.
    bool FUpdateLost = false;
};

} // namespace vell
