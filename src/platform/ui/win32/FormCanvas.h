#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/PendingCopies.h"
#include "platform/ui/StretchMap.h"
#include "platform/ui/win32/Region.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vell {

// The canvas of a form's client area, which is in device pixels: the
// process is aware of each monitor's dots per inch. The form keeps a 32-bit
// image as large as its client area; the project's stretch writes into it
// and WM_PAINT puts the repainted part on the screen one to one. During a
// paint a copy draws at once, clipped to the area being repainted. Outside
// one, a copy asks for a repaint of its destination and is drawn by that
// paint, which the system sends once the queue holds no other message: the
// window shows the copy's source as it is then, and several copies before
// it cost one draw. The source must live until that paint, or until the
// form is hidden, which drops the copies that wait.
class TFormCanvas final : public TCanvas {
public:
    explicit TFormCanvas(HWND window) noexcept : FWindow(window) {}
    ~TFormCanvas() override;
    TFormCanvas(const TFormCanvas&) = delete;
    TFormCanvas& operator=(const TFormCanvas&) = delete;

    // While painting, the bounding rectangle of the area being repainted;
    // otherwise the client area.
    TRect ClipRect() const override;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) override;
    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect, TChangeJournal& Changes) override;

    // Called by the form around WM_PAINT, with the update region taken
    // before BeginPaint validated it. EndPaint fills what no copy covered
    // with Background (0x00RRGGBB) and puts the area on the screen.
    void BeginPaint(const TRegion& update, const TRect& bounds);
    void EndPaint(HDC dc, std::uint32_t background);
    // Whether the copies that wait cover all of `area`; the form then draws
    // them instead of raising OnPaint.
    bool PendingCopiesCover(const TRect& area) const;
    // Draws the copies that wait, in the order they were made.
    void DrawPendingCopies();
    // Forgets them, for a form that is hidden before the paint comes.
    void DropPendingCopies() noexcept;
    // Forgets what the image shows, for a client area of a new size.
    void ForgetShown() noexcept { FShown.reset(); }

private:
    // What the image holds of one picture: the picture as it was when the
    // watch of the copy's journal began, plus what the journal lists since,
    // over Region, through the mapping given here.
    struct TShown {
        std::uint64_t Picture = 0; // its identity
        std::uint64_t Watch = 0;   // none without a journal
        TRect Dest, SourceRect, Client;
        std::int32_t StoreWidth = 0, StoreHeight = 0;
        TRegion Region;
    };

    TRect ClientRect() const;
    bool PrepareImage();
    void Copy(const TCanvasCopy& copy);
    void Draw(const TCanvasCopy& copy);
    void DrawDirect(const TBitmap& source, const TCanvasCopy& copy, const TRect& covered);

    HWND FWindow;
    bool FPainting = false;
    TRect FPaintClip;
    TPendingCopies FPending;
    TRegion FPendingArea;

    TStretchMap FMap;
    // While painting: the pixels the paint may reach and those a copy drew.
    TRegion FDeviceClip;
    TRegion FDrawn;
    // Lets a paint after a picture changed a few pixels redraw those alone.
    std::optional<TShown> FShown;

    // The image: a top-down DIB section, reallocated when the client area
    // changes size.
    HBITMAP FImage = nullptr;
    HDC FImageDc = nullptr;
    HGDIOBJ FPreviousBitmap = nullptr;
    std::uint8_t* FBits = nullptr;
    std::int32_t FImageWidth = 0, FImageHeight = 0;
};

} // namespace vell
