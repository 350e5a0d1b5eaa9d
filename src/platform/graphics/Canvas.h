#pragma once

#include "Object.h"
#include "Rect.h"

namespace vell {

class TBitmap;

// A drawing surface: a picture's own canvas, or a window's client area.
class TCanvas : public TObject {
public:
    // The rectangle that drawing can reach at this moment.
    virtual TRect ClipRect() const = 0;

    // Stretches SourceRect of Source onto Dest of this canvas, nearest
    // neighbour, width and height scaled independently.
    virtual void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) = 0;

    // The picture whose pixels this canvas draws from, if it has one.
    virtual const TBitmap* Bitmap() const noexcept { return nullptr; }

    TNotifyEvent OnChange;
};

} // namespace vell
