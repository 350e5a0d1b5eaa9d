#include "platform/ui/win32/FormCanvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ChangeJournal.h"

#include <algorithm>

namespace vell {

TFormCanvas::~TFormCanvas()
{
    if (FImageDc) {
        ::SelectObject(FImageDc, FPreviousBitmap);
        ::DeleteDC(FImageDc);
    }
    if (FImage)
        ::DeleteObject(FImage);
}

TRect TFormCanvas::ClientRect() const
{
    RECT client{};
    ::GetClientRect(FWindow, &client);
    return Rect(0, 0, client.right, client.bottom);
}

TRect TFormCanvas::ClipRect() const
{
    const TRect client = ClientRect();
    return FPainting ? Intersect(FPaintClip, client) : client;
}

// A 32-bit image as large as the client area. Returns false when there is
// none to be had; the paint then shows the form's colour alone.
bool TFormCanvas::PrepareImage()
{
    const TRect client = ClientRect();
    if (client.IsEmpty())
        return false;
    if (FImage && FImageWidth == client.Width() && FImageHeight == client.Height())
        return true;
    FShown.reset();
    if (FImageDc) {
        ::SelectObject(FImageDc, FPreviousBitmap);
        ::DeleteDC(FImageDc);
        FImageDc = nullptr;
    }
    if (FImage) {
        ::DeleteObject(FImage);
        FImage = nullptr;
        FBits = nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.Width();
    info.bmiHeader.biHeight = -client.Height(); // top-down, as the stretch writes rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FImage = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!FImage)
        return false;
    FImageDc = ::CreateCompatibleDC(nullptr);
    FPreviousBitmap = ::SelectObject(FImageDc, FImage);
    FBits = static_cast<std::uint8_t*>(bits);
    FImageWidth = client.Width();
    FImageHeight = client.Height();
    return true;
}

void TFormCanvas::BeginPaint(const TRegion& update, const TRect& bounds)
{
    FPainting = true;
    FPaintClip = bounds;
    FDeviceClip = update;
    FDeviceClip &= TRegion(ClientRect());
    FDrawn.Clear();
    if (!PrepareImage())
        FDeviceClip.Clear();
    // GDI may still be drawing into the image.
    ::GdiFlush();
}

void TFormCanvas::EndPaint(HDC dc, std::uint32_t background)
{
    if (FBits) {
        TRegion uncovered = FDeviceClip;
        uncovered -= FDrawn;
        const TSurface32 surface{FBits, static_cast<std::ptrdiff_t>(FImageWidth) * 4, 0, 0};
        FillAreas(surface, uncovered.Rects(), 0xFF000000u | background);
        if (FShown)
            FShown->Region -= uncovered;
        const TRect area = Intersect(FPaintClip, Rect(0, 0, FImageWidth, FImageHeight));
        if (!area.IsEmpty())
            ::BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), FImageDc, area.Left, area.Top, SRCCOPY);
    }
    FDeviceClip.Clear();
    FDrawn.Clear();
    FPainting = false;
}

bool TFormCanvas::PendingCopiesCover(const TRect& area) const
{
    return !FPending.Empty() && FPendingArea.Contains(area);
}

void TFormCanvas::DrawPendingCopies()
{
    // Taken first: a copy drawn here goes straight into the image.
    const std::vector<TCanvasCopy> pending = FPending.Take();
    DropPendingCopies();
    for (const TCanvasCopy& copy : pending)
        Draw(copy);
}

void TFormCanvas::DropPendingCopies() noexcept
{
    FPending.Clear();
    FPendingArea.Clear();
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
    if (FPainting) {
        Draw(copy);
        return;
    }
    // Drawing happens in WM_PAINT: ask for one. A hidden form gets no paint
    // until it is shown, which raises OnPaint.
    const TRect area = Intersect(copy.Dest, ClipRect());
    if (area.IsEmpty() || !::IsWindowVisible(FWindow))
        return;
    FPending.Add(copy, area, ClipRect());
    FPendingArea += TRegion(area);
    const RECT invalid{area.Left, area.Top, area.Right, area.Bottom};
    // No erase: the paint fills what the copies leave.
    ::InvalidateRect(FWindow, &invalid, FALSE);
}

// Samples the source straight into the image's device pixels, so the cost
// follows the window's size and every pixel comes from the same
// nearest-neighbour rule as a picture's own canvas.
void TFormCanvas::Draw(const TCanvasCopy& copy)
{
    const TBitmap* source = copy.Source->Bitmap();
    if (!FBits || !source || source->PixelFormat() != TPixelFormat::pf24bit || source->Empty())
        return;
    if (copy.Dest.IsEmpty() || copy.SourceRect.IsEmpty())
        return;
    if (Intersect(copy.Dest, ClipRect()).IsEmpty())
        return;
    const TPixelStore& store = source->Store();
    FMap.Prepare(copy.Dest, copy.SourceRect, store.Width(), store.Height());
    const TRect covered = Intersect(FMap.Covered(), ClientRect());
    if (covered.IsEmpty())
        return;
    DrawDirect(*source, copy, covered);
}

// Where the image already shows the picture through the same mapping, and
// the copy's journal lists every change of the picture since, only those
// pixels are drawn.
void TFormCanvas::DrawDirect(const TBitmap& source, const TCanvasCopy& copy, const TRect& covered)
{
    const TPixelStore& store = source.Store();
    TRegion reached = FDeviceClip;
    reached &= TRegion(covered);
    FDrawn += reached;
    const TSurface32 surface{FBits, static_cast<std::ptrdiff_t>(FImageWidth) * 4, 0, 0};
    const TRect client = ClientRect();
    const bool same = FShown && copy.Changes && FShown->Picture == source.Identity() && FShown->Dest == copy.Dest
                      && FShown->SourceRect == copy.SourceRect && FShown->StoreWidth == store.Width()
                      && FShown->StoreHeight == store.Height() && FShown->Client == client;
    bool known = false;
    const std::span<const TPixelAt> changed =
        same ? copy.Changes->PixelsSince(FShown->Watch, source, known) : std::span<const TPixelAt>();
    // Most pixels a watch lists before a whole redraw is the cheaper.
    const auto mostPixels = static_cast<std::size_t>(store.Width()) * static_cast<std::size_t>(store.Height()) / 16 + 1;
    const auto watch = [&] { return copy.Changes ? copy.Changes->Watch(source, mostPixels) : 0; };
    const std::vector<TRect> areas = reached.Rects();
    if (known && reached == FShown->Region) {
        FMap.RenderPixels(store, surface, changed, areas);
        FShown->Watch = watch();
        return;
    }
    FMap.Render(store, surface, areas);
    if (known) {
        // Drawn afresh, the reached part agrees with the watch too.
        FShown->Region += reached;
        return;
    }
    FShown = TShown{source.Identity(), watch(), copy.Dest, copy.SourceRect, client,
                    store.Width(), store.Height(), reached};
}

} // namespace vell
