/*
 * Stretches a rectangle from one 24-bit picture into another by nearest-pixel lookup, clipped at
 * both pictures' edges, and notifies the target once at the end; unsuitable input returns early,
 * with nothing written or notified.
 */
#include "BitmapCanvas.h"

#include "Bitmap.h"
#include "Stretch.h"

#include <algorithm>
#include <cstring>

namespace vell {

TRect TBitmapCanvas::ClipRect() const
{
    return Rect(0, 0, FBitmap.Width(), FBitmap.Height());
}

void TBitmapCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect)
{
    const TBitmap* source = Source.Bitmap();
    if (!source || source->PixelFormat() != TPixelFormat::pf24bit || FBitmap.PixelFormat() != TPixelFormat::pf24bit)
        return;
    if (Dest.IsEmpty() || SourceRect.IsEmpty())
        return;
    // Only source pixels inside the picture are read, only destination
    // pixels inside this picture written.
    const TRect clip = ClipRect();
    // Clipping narrows only the loops; the index lookup still measures from the unclipped Dest, so
    // the scale holds. With Dest.Left at -10, x starts at 0 and looks up offset 10.
    const std::int32_t left = std::max(Dest.Left, clip.Left), right = std::min(Dest.Right, clip.Right);
    const std::int32_t top = std::max(Dest.Top, clip.Top), bottom = std::min(Dest.Bottom, clip.Bottom);
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::int32_t sy = SourceRect.Top + NearestSourceIndex(y - Dest.Top, Dest.Height(), SourceRect.Height());
        if (sy < 0 || sy >= source->Height())
            continue;
        const std::uint8_t* from = source->Store().Row(sy);
        std::uint8_t* to = FBitmap.FStore.Row(y);
        for (std::int32_t x = left; x < right; ++x) {
            const std::int32_t sx = SourceRect.Left + NearestSourceIndex(x - Dest.Left, Dest.Width(), SourceRect.Width());
            if (sx >= 0 && sx < source->Width())
                std::memcpy(to + 3 * x, from + 3 * sx, 3);
        }
    }
    // Runs even when clipping left no pixel to write.
    FBitmap.Changed(this);
}

} // namespace vell
