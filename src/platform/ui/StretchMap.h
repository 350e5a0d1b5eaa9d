#pragma once

#include "platform/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vell {

class TPixelStore;

// Rows of opaque 32-bit pixels in device coordinates: Bits is the pixel at
// (Left, Top), rows Stride bytes apart.
struct TSurface32 {
    std::uint8_t* Bits = nullptr;
    std::ptrdiff_t Stride = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;

    std::uint32_t* Row(std::int32_t y) const noexcept
    {
        return reinterpret_cast<std::uint32_t*>(Bits + (y - Top) * Stride) - Left;
    }
};

// The nearest-neighbour stretch of a source rectangle of a 24-bit store over
// a destination rectangle, with the source column of every destination
// column and the source row of every destination row worked out once and
// kept until the sizes change.
class TStretchMap {
public:
    // Builds the tables unless they already describe this stretch.
    void Prepare(const TRect& Dest, const TRect& SourceRect, std::int32_t StoreWidth, std::int32_t StoreHeight);

    // The part of Dest whose pixels come from inside the picture.
    TRect Covered() const noexcept { return FCovered; }

    // Writes the stretch into each of Areas (each inside Covered()), rows
    // split over the worker threads. Rows that repeat their source row are
    // copied from the row above.
    void Render(const TPixelStore& Store, const TSurface32& Surface, std::span<const TRect> Areas) const;
    // The same for the destination pixels of some source pixels only.
    void RenderPixels(const TPixelStore& Store, const TSurface32& Surface, std::span<const TPixelAt> Pixels,
                      std::span<const TRect> Areas) const;

private:
    TRect FDest, FSourceRect;
    std::int32_t FStoreWidth = -1, FStoreHeight = -1;
    TRect FCovered;
    std::vector<std::int32_t> FColumns; // byte offset in a source row, per covered column
    std::vector<std::int32_t> FRows;    // source row, per covered row
    // The covered columns that sample source column FFirstColumn + k run
    // from FColumnStarts[k] to FColumnStarts[k + 1]; the same for rows.
    std::int32_t FFirstColumn = 0, FFirstRow = 0;
    std::vector<std::int32_t> FColumnStarts, FRowStarts;
    bool FAdjacent = false;             // the columns are the source's, one to one
};

// Fills each of Areas with one opaque pixel value.
void FillAreas(const TSurface32& Surface, std::span<const TRect> Areas, std::uint32_t Pixel) noexcept;

} // namespace vell
