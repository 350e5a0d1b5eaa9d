#pragma once

#include "platform/ui/Presentation.h"
#include "platform/ui/win32/Region.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace vell {

// The canvas of a form's client area, which is in device pixels: the
// process is aware of each monitor's dots per inch. The form keeps a 32-bit
// image as large as its client area, a DIB section that holds what the last
// paint drew until the client area changes size; the project's stretch
// writes into it and WM_PAINT puts the repainted part on the screen one to
// one. The system sends WM_PAINT once the queue holds no other message.
class TFormCanvas final : public TPresentation<TFormCanvas, TRegion> {
public:
    explicit TFormCanvas(HWND window) noexcept : FWindow(window) {}
    ~TFormCanvas() override;
    TFormCanvas(const TFormCanvas&) = delete;
    TFormCanvas& operator=(const TFormCanvas&) = delete;

    // The form's WM_PAINT over `update`, the update region taken before
    // BeginPaint validated it, with bounds `bounds`, onto `dc`; OnPaint is
    // raised through RaiseOnPaint.
    template <class RaiseOnPaint>
    void PaintEvent(HDC dc, const TRegion& update, const TRect& bounds, std::uint32_t background,
                    RaiseOnPaint&& Raise)
    {
        Paint(update, bounds, background, Raise);
        Put(dc, bounds);
    }

    // What the presentation asks of its backend.
    static constexpr bool KeepsImage = true;
    TRect ClientRect() const;
    TRect DeviceClientRect() const { return ClientRect(); }
    TRect ToDevice(const TRect& r) const noexcept { return r; }
    bool Showing() const;
    void AskForPaint(const TRect& area);
    std::optional<TWindowImage> Image();

private:
    void Put(HDC dc, const TRect& bounds);
    void Release() noexcept;

    HWND FWindow;
    // The image: a top-down DIB section, reallocated when the client area
    // changes size.
    HBITMAP FImage = nullptr;
    HDC FImageDc = nullptr;
    HGDIOBJ FPreviousBitmap = nullptr;
    std::uint8_t* FBits = nullptr;
    std::int32_t FImageWidth = 0, FImageHeight = 0;
};

} // namespace vell
