#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/PendingCopies.h"
#include "platform/ui/StretchMap.h"
#include "platform/ui/WindowScale.h"

#include <QImage>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QWidget;
class QWindow;

namespace vell {

// The scales of a window that has its platform window.
TWindowScale ScaleOf(const QWindow& window);

// The canvas of a form's client area. During a paint event it draws with
// the event's painter, clipped to the area being repainted. Outside one, a
// copy asks for a repaint of its destination and is drawn by that paint
// event, which Qt sends before its event loop next waits: the window shows
// the copy's source as it is then, and several copies in one turn of the
// loop cost one draw. The source must live until that paint, or until the
// form is hidden, which drops the copies that wait.
//
// Copies are worked out in device pixels over the whole device-pixel client
// area, whatever the scale. Where the painter draws on a 32-bit image at the
// window's own scale (the backing store in a paint event), a copy writes
// straight into that image; elsewhere (a grab, say) it goes through an image
// kept for the next draw.
class TFormCanvas final : public TCanvas {
public:
    explicit TFormCanvas(QWidget& widget) noexcept : FWidget(widget) {}

    // While painting, the bounding rectangle of the area being repainted;
    // otherwise the client area.
    TRect ClipRect() const override;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) override;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect, TChangeJournal& Changes) override;

    // Called by the form around its paint event. The form paints no
    // background of its own: EndPaint fills what no copy covered.
    void BeginPaint(QPainter& painter, const TRect& clip);
    void EndPaint();
    // Whether the copies that wait for the repaint CopyRect asked for
    // cover all of `area`; the form then draws them instead of raising
    // OnPaint (Qt may fold other pending repaints into the same event).
    bool PendingCopiesCover(const TRect& area) const;
    // Draws the copies that wait, in the order they were made.
    void DrawPendingCopies();
    // Forgets them, for a form that is hidden before the paint comes.
    void DropPendingCopies() noexcept;
    // Forgets what the window's image shows, for when Qt may give the next
    // paint a new image: on showing, hiding and resizing.
    void ForgetShown() noexcept { FShown.reset(); }

    // The client area in device pixels, from the platform window's size
    // (DeviceClientArea).
    TRect DeviceClientRect() const;

private:
    // What the window's image holds of one picture: the picture as it was
    // when the watch of the copy's journal began, plus what the journal
    // lists since, over Region, through the mapping and into the image named
    // here.
    struct TShown {
        std::uint64_t Picture = 0; // its identity
        std::uint64_t Watch = 0;   // none without a journal
        TRect Dest, SourceRect, DeviceClient;
        std::int32_t StoreWidth = 0, StoreHeight = 0;
        const std::uint8_t* Image = nullptr;
        std::ptrdiff_t Stride = 0;
        QRegion Region;
    };

    void Copy(const TCanvasCopy& copy);
    void Draw(const TCanvasCopy& copy);
    void DrawDirect(const TBitmap& source, const TCanvasCopy& copy, const TRect& covered);
    TRect ToDevice(const TRect& logical) const;

    QWidget& FWidget;
    QPainter* FPainter = nullptr;
    TRect FPaintClip;
    TPendingCopies FPending;
    QRegion FPendingArea;

    TStretchMap FMap;
    // While painting straight into the painter's image: that image, the
    // device pixels the paint may reach and those a copy has drawn.
    std::optional<TSurface32> FDirect;
    QRegion FDeviceClip;
    QRegion FDrawn;
    // Lets a paint after a picture changed a few pixels redraw those alone.
    std::optional<TShown> FShown;
    // Otherwise copies go through this image, reallocated only when the
    // size or the scale changes.
    QImage FImage;
};

} // namespace vell
