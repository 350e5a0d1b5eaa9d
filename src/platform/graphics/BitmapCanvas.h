#pragma once

#include "Canvas.h"

namespace vell {

// The canvas of a picture. Drawing on it ends with the picture's Changed,
// with the canvas as the sender.
class TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& bitmap) noexcept : FBitmap(bitmap) {}

    TRect ClipRect() const override;
    using TCanvas::CopyRect;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) override;
    const TBitmap* Bitmap() const noexcept override { return &FBitmap; }

private:
    TBitmap& FBitmap;
};

} // namespace vell
