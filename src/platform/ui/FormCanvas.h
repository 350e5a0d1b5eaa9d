#pragma once

#include "platform/graphics/Canvas.h"

#include <optional>

class QPainter;
class QWidget;

namespace vell {

// The canvas of a form's client area. During a paint event it draws with
// the event's painter, clipped to the area being repainted. Outside one,
// a copy repaints its destination at once and draws there, so that what
// it drew is on screen when CopyRect returns.
class TFormCanvas final : public TCanvas {
public:
    explicit TFormCanvas(QWidget& widget) noexcept : FWidget(widget) {}

    // While painting, the bounding rectangle of the area being repainted;
    // otherwise the client area.
    TRect ClipRect() const override;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) override;

    // Called by the form around its paint event.
    void BeginPaint(QPainter& painter, const TRect& clip) noexcept;
    void EndPaint() noexcept;
    // Whether a copy waits for the repaint that CopyRect asked for and
    // covers all of `area`; the form then draws it instead of raising
    // OnPaint (Qt may fold other pending repaints into the same event).
    bool PendingCopyCovers(const TRect& area) const noexcept;
    // Draws the copy that waits, if any.
    void DrawPendingCopy();

private:
    struct TCopy {
        TRect Dest;
        TCanvas* Source;
        TRect SourceRect;
    };
    void Draw(const TCopy& copy);

    QWidget& FWidget;
    QPainter* FPainter = nullptr;
    TRect FPaintClip;
    std::optional<TCopy> FPending;
};

} // namespace vell
