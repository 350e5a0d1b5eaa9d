#include "platform/ui/win32/FormCanvas.h"

namespace vell {

TFormCanvas::~TFormCanvas()
{
    Release();
}

void TFormCanvas::Release() noexcept
{
    if (FImageDc) {
        ::SelectObject(FImageDc, FPreviousBitmap);
        ::DeleteDC(FImageDc);
        FImageDc = nullptr;
    }
    if (FImage) {
        ::DeleteObject(FImage);
        FImage = nullptr;
    }
    FBits = nullptr;
    FImageWidth = FImageHeight = 0;
}

TRect TFormCanvas::ClientRect() const
{
    RECT client{};
    ::GetClientRect(FWindow, &client);
    return Rect(0, 0, client.right, client.bottom);
}

bool TFormCanvas::Showing() const
{
    return ::IsWindowVisible(FWindow) != FALSE;
}

void TFormCanvas::AskForPaint(const TRect& area)
{
    const RECT invalid{area.Left, area.Top, area.Right, area.Bottom};
    // No erase: the paint fills what the copies leave.
    ::InvalidateRect(FWindow, &invalid, FALSE);
}

// A 32-bit image as large as the client area, or none when there is none to
// be had; the paint then shows the form's colour alone.
std::optional<TWindowImage> TFormCanvas::Image()
{
    const TRect client = ClientRect();
    if (client.IsEmpty())
        return std::nullopt;
    const bool kept = FImage && FImageWidth == client.Width() && FImageHeight == client.Height();
    if (!kept) {
        Release();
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
            return std::nullopt;
        FImageDc = ::CreateCompatibleDC(nullptr);
        FPreviousBitmap = ::SelectObject(FImageDc, FImage);
        FBits = static_cast<std::uint8_t*>(bits);
        FImageWidth = client.Width();
        FImageHeight = client.Height();
    }
    // GDI may still be drawing into the image.
    ::GdiFlush();
    return TWindowImage{{FBits, static_cast<std::ptrdiff_t>(FImageWidth) * 4, 0, 0}, kept};
}

void TFormCanvas::Put(HDC dc, const TRect& bounds)
{
    if (!FBits)
        return;
    const TRect area = Intersect(bounds, Rect(0, 0, FImageWidth, FImageHeight));
    if (!area.IsEmpty())
        ::BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), FImageDc, area.Left, area.Top, SRCCOPY);
}

} // namespace vell
