#include "platform/ui/StretchMap.h"

#include "platform/graphics/PixelStore.h"
#include "platform/graphics/Stretch.h"
#include "platform/threads/WorkerPool.h"
#include "platform/ui/rows/RowKernels.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vell {

namespace {

// The run [first, last) of destination indices whose source index lies in
// [0, limit); NearestSourceIndex ascends, so the run is contiguous.
void ValidRun(std::int32_t destLength, std::int32_t sourceStart, std::int32_t sourceLength, std::int32_t limit,
              std::int32_t& first, std::int32_t& last)
{
    first = 0;
    while (first < destLength && sourceStart + NearestSourceIndex(first, destLength, sourceLength) < 0)
        ++first;
    last = destLength;
    while (last > first && sourceStart + NearestSourceIndex(last - 1, destLength, sourceLength) >= limit)
        --last;
}

// For each source index from first to last, the first position of
// `sources` (ascending, in steps of `unit`) that holds it or a later one,
// then one past the end.
std::vector<std::int32_t> Starts(const std::vector<std::int32_t>& sources, std::int32_t first, std::int32_t last,
                                 std::int32_t unit)
{
    std::vector<std::int32_t> starts(static_cast<std::size_t>(last - first + 2));
    std::size_t at = 0;
    for (std::int32_t k = first; k <= last + 1; ++k) {
        while (at < sources.size() && sources[at] / unit < k)
            ++at;
        starts[static_cast<std::size_t>(k - first)] = static_cast<std::int32_t>(at);
    }
    return starts;
}

} // namespace

void TStretchMap::Prepare(const TRect& dest, const TRect& sourceRect, std::int32_t storeWidth, std::int32_t storeHeight)
{
    if (dest == FDest && sourceRect == FSourceRect && storeWidth == FStoreWidth && storeHeight == FStoreHeight)
        return;
    FDest = dest;
    FSourceRect = sourceRect;
    FStoreWidth = storeWidth;
    FStoreHeight = storeHeight;

    std::int32_t x0, x1, y0, y1;
    ValidRun(dest.Width(), sourceRect.Left, sourceRect.Width(), storeWidth, x0, x1);
    ValidRun(dest.Height(), sourceRect.Top, sourceRect.Height(), storeHeight, y0, y1);
    if (x0 >= x1 || y0 >= y1) {
        FCovered = TRect{};
        FColumns.clear();
        FRows.clear();
        return;
    }
    FCovered = Rect(dest.Left + x0, dest.Top + y0, dest.Left + x1, dest.Top + y1);
    FColumns.resize(static_cast<std::size_t>(x1 - x0));
    for (std::int32_t x = x0; x < x1; ++x)
        FColumns[static_cast<std::size_t>(x - x0)] =
            3 * (sourceRect.Left + NearestSourceIndex(x, dest.Width(), sourceRect.Width()));
    FRows.resize(static_cast<std::size_t>(y1 - y0));
    for (std::int32_t y = y0; y < y1; ++y)
        FRows[static_cast<std::size_t>(y - y0)] = sourceRect.Top + NearestSourceIndex(y, dest.Height(), sourceRect.Height());
    FAdjacent = true;
    for (std::size_t i = 1; i < FColumns.size() && FAdjacent; ++i)
        FAdjacent = FColumns[i] == FColumns[i - 1] + 3;

    FFirstColumn = FColumns.front() / 3;
    FColumnStarts = Starts(FColumns, FFirstColumn, FColumns.back() / 3, 3);
    FFirstRow = FRows.front();
    FRowStarts = Starts(FRows, FFirstRow, FRows.back(), 1);
}

void TStretchMap::Render(const TPixelStore& store, const TSurface32& surface, std::span<const TRect> areas) const
{
    if (FCovered.IsEmpty() || areas.empty())
        return;
    std::int32_t top = FCovered.Bottom, bottom = FCovered.Top, widest = 0;
    for (const TRect& area : areas) {
        top = std::min(top, area.Top);
        bottom = std::max(bottom, area.Bottom);
        widest = std::max(widest, area.Width());
    }
    if (top >= bottom)
        return;
    const TRowKernels& kernels = RowKernels();
    const auto rowBytes = static_cast<std::size_t>(3) * static_cast<std::size_t>(store.Width());
    const std::size_t bytesPerRow = static_cast<std::size_t>(widest) * 7; // three read, four written
    threads::ForBands(bottom - top, bytesPerRow, [&](std::int32_t first, std::int32_t last) {
        const std::int32_t bandTop = top + first, bandBottom = top + last;
        for (const TRect& area : areas) {
            const std::int32_t from = std::max(area.Top, bandTop), to = std::min(area.Bottom, bandBottom);
            const auto count = static_cast<std::size_t>(area.Width());
            const std::int32_t* columns = FColumns.data() + (area.Left - FCovered.Left);
            std::int32_t previous = -1;
            for (std::int32_t y = from; y < to; ++y) {
                std::uint32_t* out = surface.Row(y) + area.Left;
                const std::int32_t sy = FRows[static_cast<std::size_t>(y - FCovered.Top)];
                if (sy == previous) {
                    std::memcpy(out, surface.Row(y - 1) + area.Left, count * 4);
                    continue;
                }
                const std::uint8_t* row = store.Row(sy);
                if (FAdjacent)
                    kernels.Convert(row + columns[0], count, out);
                else
                    kernels.Sample(row, rowBytes, columns, count, out);
                previous = sy;
            }
        }
    });
}

void TStretchMap::RenderPixels(const TPixelStore& store, const TSurface32& surface, std::span<const TPixelAt> pixels,
                               std::span<const TRect> areas) const
{
    if (FCovered.IsEmpty())
        return;
    // The destination of a pixel: a run of columns and of rows.
    const auto reachOf = [this](const TPixelAt& pixel) {
        const std::int32_t column = pixel.X - FFirstColumn, row = pixel.Y - FFirstRow;
        if (column < 0 || row < 0 || column + 1 >= static_cast<std::int32_t>(FColumnStarts.size())
            || row + 1 >= static_cast<std::int32_t>(FRowStarts.size()))
            return TRect{};
        const auto c = static_cast<std::size_t>(column), r = static_cast<std::size_t>(row);
        return Rect(FCovered.Left + FColumnStarts[c], FCovered.Top + FRowStarts[r], FCovered.Left + FColumnStarts[c + 1],
                    FCovered.Top + FRowStarts[r + 1]);
    };
    // The pixels lie anywhere in the picture. Taken row by row, the rows of
    // the window's image are reached in memory order (its pages are small,
    // so that jumping around costs a page walk a pixel), and a few are
    // fetched ahead, so that their trips to memory overlap. Every pixel
    // takes the picture's value of now, so their order is free. Bucket 0
    // holds the pixels above the rows, then one bucket a row, then those
    // below; starts[b] is where bucket b begins.
    const auto bucketOf = [this](const TPixelAt& pixel) {
        return static_cast<std::size_t>(std::clamp(pixel.Y - FFirstRow + 1, 0, static_cast<std::int32_t>(FRowStarts.size())));
    };
    std::vector<std::int32_t> starts(FRowStarts.size() + 2, 0);
    for (const TPixelAt& pixel : pixels)
        ++starts[bucketOf(pixel) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<TPixelAt> byRow(pixels.size());
    for (const TPixelAt& pixel : pixels)
        byRow[static_cast<std::size_t>(starts[bucketOf(pixel)]++)] = pixel;
    pixels = byRow;
    constexpr std::size_t Ahead = 16;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i + Ahead < pixels.size()) {
            const TPixelAt& next = pixels[i + Ahead];
            const TRect reach = reachOf(next);
            if (!reach.IsEmpty()) {
                __builtin_prefetch(store.Row(next.Y) + 3 * static_cast<std::ptrdiff_t>(next.X));
                __builtin_prefetch(surface.Row(reach.Top) + reach.Left, 1);
            }
        }
        const TPixelAt& pixel = pixels[i];
        const TRect reach = reachOf(pixel);
        if (reach.IsEmpty())
            continue;
        const std::uint32_t value = OpaquePixel(store.Row(pixel.Y) + 3 * static_cast<std::ptrdiff_t>(pixel.X));
        for (const TRect& area : areas) {
            const std::int32_t left = std::max(reach.Left, area.Left), right = std::min(reach.Right, area.Right);
            const std::int32_t top = std::max(reach.Top, area.Top), bottom = std::min(reach.Bottom, area.Bottom);
            for (std::int32_t y = top; y < bottom; ++y)
                std::fill(surface.Row(y) + left, surface.Row(y) + std::max(left, right), value);
        }
    }
}

void FillAreas(const TSurface32& surface, std::span<const TRect> areas, std::uint32_t pixel) noexcept
{
    const TRowKernels& kernels = RowKernels();
    for (const TRect& area : areas)
        for (std::int32_t y = area.Top; y < area.Bottom; ++y)
            kernels.Fill(pixel, static_cast<std::size_t>(area.Width()), surface.Row(y) + area.Left);
}

} // namespace vell
