#include "BmpWriter.h"

#include "BmpFormat.h"
#include "ByteWriter.h"
#include "platform/graphics/Exceptions.h"

#include <algorithm>
#include <limits>

namespace vell {

namespace {

// Rows are handed out in pieces of about this size: big enough that each
// costs one write, small enough to stay in the cache.
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

bool Paletted(int bitsPerPixel) noexcept
{
    return bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

// Masks that BI_RGB already means need not be written. A store without
// masks has the BI_RGB layout. Alpha cannot be told in a 40-byte header and
// carries no colour, so it does not decide.
bool PlainLayout(const TPixelStore& store) noexcept
{
    return SameColours(store.Masks, TChannelMasks{}) || SameColours(store.Masks, bmp::DefaultMasks(store.BitsPerPixel()));
}

// The colour masks, the only ones a 40-byte header carries.
TChannelMasks ColourMasks(const TPixelStore& store) noexcept
{
    TChannelMasks colour = store.Masks;
    colour.Alpha = 0;
    return colour;
}

} // namespace

void WriteBmp(const TPixelStore& store, const TBmpOut& write)
{
    // A BMP holds at least one pixel; an empty picture has no file form.
    if (store.Empty() || store.Data() == nullptr)
        throw EWriteError(TFault::Dimensions);

    const int depth = store.BitsPerPixel();
    const bool paletted = Paletted(depth);
    if (!paletted && depth != 16 && depth != 24 && depth != 32)
        throw EWriteError(TFault::BitCount);

    std::uint32_t colours = 0;
    if (paletted) {
        // A colour count of 0 in the header would mean a full table, so an
        // empty one cannot be told; one longer than the depth cannot be used.
        if (store.Palette.empty() || store.Palette.size() > (std::size_t{1} << depth))
            throw EWriteError(TFault::Palette);
        colours = static_cast<std::uint32_t>(store.Palette.size());
    }

    const bool bitfields = (depth == 16 || depth == 32) && !PlainLayout(store);
    if (bitfields && !bmp::MasksFit(ColourMasks(store), depth))
        throw EWriteError(TFault::Masks);

    const std::int64_t rowBytes = RowBytes(store.Width(), depth);
    if (rowBytes != store.Stride()
        || static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(store.Height()) != store.Size())
        throw EWriteError(TFault::RowLayout);

    const std::uint32_t tableBytes = paletted ? colours * 4 : bitfields ? 12 : 0;
    const std::uint32_t pixelOffset = bmp::FileHeaderBytes + bmp::InfoHeaderBytes + tableBytes;
    const std::uint64_t imageBytes = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(store.Height());
    const std::uint64_t fileBytes = pixelOffset + imageBytes;
    // Both sizes are 32-bit fields of the headers.
    if (fileBytes > std::numeric_limits<std::uint32_t>::max())
        throw EWriteError(TFault::TooLarge);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::max<std::size_t>(PieceBytes, static_cast<std::size_t>(rowBytes)) + pixelOffset);
    TByteWriter out(bytes);

    bytes.push_back('B');
    bytes.push_back('M');
    out.U32(static_cast<std::uint32_t>(fileBytes));
    out.U32(0); // two reserved words
    out.U32(pixelOffset);

    out.U32(bmp::InfoHeaderBytes);
    out.I32(store.Width());
    out.I32(store.Height()); // positive: bottom-up
    out.U16(1);
    out.U16(static_cast<std::uint32_t>(depth));
    out.U32(bitfields ? bmp::BitFields : bmp::Rgb);
    out.U32(static_cast<std::uint32_t>(imageBytes));
    out.U32(0); // no resolution recorded
    out.U32(0);
    out.U32(colours);
    out.U32(0);

    if (paletted)
        for (const TRGBQuad& entry : store.Palette) {
            bytes.push_back(entry.Blue);
            bytes.push_back(entry.Green);
            bytes.push_back(entry.Red);
            bytes.push_back(0);
        }
    if (bitfields) {
        out.U32(store.Masks.Red);
        out.U32(store.Masks.Green);
        out.U32(store.Masks.Blue);
    }

    // Rows go out bottom row first; the fill bytes are written as zeros
    // whatever the store holds there.
    const auto pixelBytes = static_cast<std::size_t>((std::int64_t{store.Width()} * depth + 7) / 8);
    const auto fillBytes = static_cast<std::size_t>(rowBytes) - pixelBytes;
    for (std::int32_t y = store.Height() - 1; y >= 0; --y) {
        const std::uint8_t* row = store.Row(y);
        bytes.insert(bytes.end(), row, row + pixelBytes);
        bytes.insert(bytes.end(), fillBytes, 0);
        if (bytes.size() >= PieceBytes || y == 0) {
            write(bytes);
            bytes.clear();
        }
    }
}

std::vector<std::uint8_t> EncodeBmp(const TPixelStore& store)
{
    std::vector<std::uint8_t> file;
    // The pixels, and room for the largest headers and colour table.
    file.reserve(store.Size() + bmp::FileHeaderBytes + bmp::InfoHeaderBytes + 256 * 4);
    WriteBmp(store, [&](std::span<const std::uint8_t> piece) { file.insert(file.end(), piece.begin(), piece.end()); });
    return file;
}

} // namespace vell
