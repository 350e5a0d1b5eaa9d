#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeJournal.h"
#include "platform/graphics/Rect.h"
#include "platform/ui/PendingCopies.h"
#include "platform/ui/StretchMap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vell {

// The image a paint draws into, as large as the client area in device
// pixels. Kept says that it holds what the last paint drew: an image the
// backend keeps between paints and has not made anew. Anything the backend
// cannot vouch for is not kept, and the paint draws the whole area.
struct TWindowImage {
    TSurface32 Surface;
    bool Kept = false;
};

// How a form's canvas shows pictures, whatever the toolkit. A copy made
// during a paint draws at once into the window's image, clipped to the
// pixels the paint may reach. Outside one, a copy waits for the repaint it
// asks for, which shows its source as it is then; several copies before
// that paint cost one draw. The source must live until that paint, or until
// the form is hidden, which drops the copies that wait.
//
// Side is the backend's canvas, deriving from this class, which supplies:
//   TRect ClientRect() const                 the client area, in the form's pixels
//   TRect DeviceClientRect() const           the client area in device pixels
//   TRect ToDevice(const TRect&) const       form pixels to device pixels
//   bool Showing() const                     whether a paint will come
//   void AskForPaint(const TRect& Area)      a repaint of Area, in form pixels
//   std::optional<TWindowImage> Image()      the image, or none to be had
//   static constexpr bool KeepsImage         whether an image can ever be kept;
//                                            if not, nothing watches what changed
// Region is its set of pixels: constructible from a TRect, with +=, -=,
// &=, ==, Contains(TRect), Empty(), Clear() and Rects().
template <class Side, class Region>
class TPresentation : public TCanvas {
public:
    // While painting, the bounding rectangle of the area being repainted;
    // otherwise the client area.
    TRect ClipRect() const override
    {
        const TRect client = Self().ClientRect();
        return FPainting ? Intersect(FPaintClip, client) : client;
    }

    void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) override
    {
        Copy({Dest, &Source, SourceRect});
    }

    // One paint over Reach, the device pixels it may draw, whose bounding
    // rectangle in form pixels is Bounds. The copies that wait are drawn;
    // unless they cover Bounds, RaiseOnPaint runs first (the toolkit may
    // fold other repaints into the same one). What no copy covered gets
    // Background (0x00RRGGBB). Returns the pixels of the image that the
    // backend then puts on the screen.
    template <class RaiseOnPaint>
    Region Paint(const Region& Reach, const TRect& Bounds, std::uint32_t Background, RaiseOnPaint&& Raise)
    {
        BeginPaint(Reach, Bounds);
        if (!PendingCopiesCover(Bounds))
            Raise();
        const std::vector<TCanvasCopy> pending = FPending.Take();
        DropPendingCopies();
        for (const TCanvasCopy& copy : pending)
            Draw(copy);
        return EndPaint(Background);
    }

    // Forgets the copies that wait, for a form hidden before its paint.
    void DropPendingCopies() noexcept
    {
        FPending.Clear();
        FPendingArea.Clear();
    }
    // Forgets what the image shows: the next paint draws the whole area.
    void ForgetShown() noexcept { FShown.reset(); }

private:
    // What the image holds of one picture: the picture as it was when the
    // watch of its journal began, plus what the journal lists since,
    // over Region, through the mapping given here.
    struct TShown {
        std::uint64_t Picture = 0; // its identity
        std::uint64_t Watch = 0;
        TRect Dest, SourceRect, DeviceClient;
        std::int32_t StoreWidth = 0, StoreHeight = 0;
        Region Shown;
    };

    const Side& Self() const noexcept { return static_cast<const Side&>(*this); }
    Side& Self() noexcept { return static_cast<Side&>(*this); }

    bool PendingCopiesCover(const TRect& area) const { return !FPending.Empty() && FPendingArea.Contains(area); }

    void BeginPaint(const Region& reach, const TRect& bounds)
    {
        FPainting = true;
        FPaintClip = bounds;
        FDrawn.Clear();
        FImage = Self().Image();
        FReach = reach;
        FReach &= Region(Self().DeviceClientRect());
        if (!FImage)
            FReach.Clear();
        else if (!FImage->Kept)
            FShown.reset();
    }

    Region EndPaint(std::uint32_t background)
    {
        if (FImage) {
            Region uncovered = FReach;
            uncovered -= FDrawn;
            FillAreas(FImage->Surface, uncovered.Rects(), 0xFF000000u | background);
            if (FShown)
                FShown->Shown -= uncovered;
        }
        Region reached = FReach;
        FReach.Clear();
        FDrawn.Clear();
        FImage.reset();
        FPainting = false;
        return reached;
    }

    void Copy(const TCanvasCopy& copy)
    {
        if (FPainting) {
            Draw(copy);
            return;
        }
        // Drawing happens in the paint: ask for one. A hidden form gets no
        // paint until it is shown, which raises OnPaint.
        const TRect clip = ClipRect();
        const TRect area = Intersect(copy.Dest, clip);
        if (area.IsEmpty() || !Self().Showing())
            return;
        FPending.Add(copy, area, clip);
        FPendingArea += Region(area);
        Self().AskForPaint(area);
    }

    // Samples the source straight into the image's device pixels, so the
    // cost follows the window's size and every pixel comes from the same
    // nearest-neighbour rule as a picture's own canvas.
    void Draw(const TCanvasCopy& copy)
    {
        const TBitmap* source = copy.Source->Bitmap();
        if (!FImage || !source || source->PixelFormat() != TPixelFormat::pf24bit || source->Empty())
            return;
        if (copy.Dest.IsEmpty() || copy.SourceRect.IsEmpty() || Intersect(copy.Dest, ClipRect()).IsEmpty())
            return;
        const TRect dest = Self().ToDevice(copy.Dest);
        if (dest.IsEmpty())
            return;
        const TPixelStore& store = source->Store();
        FMap.Prepare(dest, copy.SourceRect, store.Width(), store.Height());
        const TRect client = Self().DeviceClientRect();
        const TRect covered = Intersect(FMap.Covered(), client);
        if (covered.IsEmpty())
            return;
        Region reached = FReach;
        reached &= Region(covered);
        FDrawn += reached;
        const TSurface32& surface = FImage->Surface;
        const std::vector<TRect> areas = reached.Rects();
        if constexpr (!Side::KeepsImage) {
            FMap.Render(store, surface, areas);
            return;
        }

        // Where the image already shows the picture through the same
        // mapping, and the picture's journal lists every change of it
        // since, only those pixels are drawn.
        TChangeJournal& changes = source->Changes();
        const bool same = FShown && FShown->Picture == source->Identity() && FShown->Dest == copy.Dest
                          && FShown->SourceRect == copy.SourceRect && FShown->StoreWidth == store.Width()
                          && FShown->StoreHeight == store.Height() && FShown->DeviceClient == client;
        bool known = false;
        const std::span<const TPixelAt> changed =
            same ? changes.PixelsSince(FShown->Watch, *source, known) : std::span<const TPixelAt>();
        // Most pixels a watch lists before a whole redraw is the cheaper.
        const auto mostPixels =
            static_cast<std::size_t>(store.Width()) * static_cast<std::size_t>(store.Height()) / 16 + 1;
        const auto watch = [&] { return changes.Watch(*source, mostPixels); };
        if (known && reached == FShown->Shown) {
            FMap.RenderPixels(store, surface, changed, areas);
            FShown->Watch = watch();
            return;
        }
        FMap.Render(store, surface, areas);
        if (known) {
            // Drawn afresh, the reached part agrees with the watch too.
            FShown->Shown += reached;
            return;
        }
        FShown = TShown{source->Identity(), watch(), copy.Dest, copy.SourceRect, client,
                        store.Width(), store.Height(), reached};
    }

    bool FPainting = false;
    TRect FPaintClip;
    TPendingCopies FPending;
    Region FPendingArea;

    TStretchMap FMap;
    // While painting: the image, the pixels the paint may reach and those
    // a copy drew.
    std::optional<TWindowImage> FImage;
    Region FReach;
    Region FDrawn;
    // Lets a paint after a picture changed a few pixels redraw those alone.
    std::optional<TShown> FShown;
};

} // namespace vell
