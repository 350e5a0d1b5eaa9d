#include "BmpReader.h"

#include "BmpFormat.h"
#include "ByteCursor.h"
#include "platform/graphics/Exceptions.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace vell {

namespace {

// What the headers say, once checked.
struct TInfo {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = bmp::Rgb;
    std::uint32_t ColorsUsed = 0;
    std::uint32_t PaletteEntryBytes = 4;
    std::uint64_t PaletteStart = 0;
    std::uint64_t PixelOffset = 0;
    TChannelMasks Masks;
};

bool IsRle(const TInfo& info) noexcept
{
    return info.Compression == bmp::Rle8 || info.Compression == bmp::Rle4;
}

bool IsBitFields(const TInfo& info) noexcept
{
    return info.Compression == bmp::BitFields || info.Compression == bmp::AlphaBitFields;
}

// The 12-byte header: unsigned 16-bit sizes, 3-byte palette entries.
void ParseCoreHeader(TByteCursor& header, TInfo& info)
{
    info.Width = header.U16();
    info.Height = header.U16();
    if (header.U16() != 1)
        throw EInvalidGraphic(TFault::Planes);
    info.BitCount = header.U16();
    info.PaletteEntryBytes = 3;
}

// BITMAPINFOHEADER and everything built on it. `header` holds the largest
// header zero-filled past the file's own, so that an OS/2 2.x header cut
// short reads its missing fields as 0.
void ParseInfoHeader(TByteCursor& header, std::uint32_t headerBytes, TInfo& info)
{
    info.Width = header.I32();
    const std::int32_t height = header.I32();
    if (header.U16() != 1)
        throw EInvalidGraphic(TFault::Planes);
    info.BitCount = header.U16();
    info.Compression = header.U32();
    header.Skip(12); // image size, densities: nothing depends on them
    info.ColorsUsed = header.U32();
    header.Skip(4);  // important colours
    if (height == std::numeric_limits<std::int32_t>::min())
        throw EInvalidGraphic(TFault::Dimensions);
    info.TopDown = height < 0;
    info.Height = info.TopDown ? -height : height;
    // From the 52-byte header on, the masks live inside the header.
    if (headerBytes >= bmp::V2HeaderBytes) {
        info.Masks.Red = header.U32();
        info.Masks.Green = header.U32();
        info.Masks.Blue = header.U32();
    }
    if (headerBytes >= bmp::V3HeaderBytes)
        info.Masks.Alpha = header.U32();
}

void ParseOs2Header(TByteCursor& header, std::uint32_t headerBytes, TInfo& info)
{
    ParseInfoHeader(header, headerBytes, info);
    info.Masks = {};
    // OS/2 gives 3 and 4 other meanings (Huffman 1-D, RLE24), neither read here.
    if (info.Compression == bmp::BitFields || info.Compression == bmp::Jpeg)
        throw EInvalidGraphic(TFault::Compression);
}

bool IsWindowsHeader(std::uint32_t bytes) noexcept
{
    return bytes == bmp::InfoHeaderBytes || bytes == bmp::V2HeaderBytes || bytes == bmp::V3HeaderBytes ||
           bytes == bmp::V4HeaderBytes || bytes == bmp::V5HeaderBytes;
}

void CheckDepthAndCompression(const TInfo& info)
{
    // An embedded JPEG or PNG stream has no bit count of its own to check.
    if (info.Compression == bmp::Jpeg || info.Compression == bmp::Png)
        throw EInvalidGraphic(TFault::Compression);
    switch (info.BitCount) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    default: throw EInvalidGraphic(TFault::BitCount);
    }
    switch (info.Compression) {
    case bmp::Rgb: break;
    case bmp::Rle8:
    case bmp::Rle4:
        if (info.BitCount != (info.Compression == bmp::Rle8 ? 8 : 4))
            throw EInvalidGraphic(TFault::Compression);
        // RLE rows run bottom-up by definition; a top-down RLE file is not valid.
        if (info.TopDown)
            throw EInvalidGraphic(TFault::Compression);
        break;
    case bmp::BitFields:
    case bmp::AlphaBitFields:
        if (info.BitCount != 16 && info.BitCount != 32)
            throw EInvalidGraphic(TFault::Compression);
        break;
    default: throw EInvalidGraphic(TFault::Compression); // JPEG, PNG and unknown codes
    }
}

TInfo ReadHeaders(const TByteSource& source)
{
    std::array<std::uint8_t, bmp::FileHeaderBytes + 4> head{};
    if (source.Size() < 2)
        throw EInvalidGraphic(TFault::Signature);
    source.ReadAt(0, std::span(head).first(2));
    if (head[0] != 'B' || head[1] != 'M')
        throw EInvalidGraphic(TFault::Signature);
    source.ReadAt(0, head);
    TByteCursor fileHeader(head);
    fileHeader.Skip(10); // signature, file size (often wrong, never needed), hotspot
    TInfo info;
    info.PixelOffset = fileHeader.U32();
    const std::uint32_t headerBytes = fileHeader.U32();

    const bool core = headerBytes == bmp::CoreHeaderBytes;
    const bool windows = IsWindowsHeader(headerBytes);
    const bool os2 = !windows && headerBytes >= bmp::Os2MinHeaderBytes && headerBytes <= bmp::Os2MaxHeaderBytes;
    if (!core && !windows && !os2)
        throw EInvalidGraphic(TFault::HeaderSize);

    std::array<std::uint8_t, bmp::LargestHeaderBytes> headerBytesBuffer{};
    const auto header = std::span(headerBytesBuffer).first(headerBytes - 4);
    source.ReadAt(bmp::FileHeaderBytes + 4, header);
    TByteCursor cursor(headerBytesBuffer);
    if (core)
        ParseCoreHeader(cursor, info);
    else if (windows)
        ParseInfoHeader(cursor, headerBytes, info);
    else
        ParseOs2Header(cursor, headerBytes, info);

    if (info.Width <= 0 || info.Height <= 0)
        throw EInvalidGraphic(TFault::Dimensions);
    CheckDepthAndCompression(info);

    info.PaletteStart = std::uint64_t{bmp::FileHeaderBytes} + headerBytes;
    if (IsBitFields(info) && headerBytes == bmp::InfoHeaderBytes) {
        // A 40-byte header keeps its masks just after it.
        const std::uint32_t count = info.Compression == bmp::AlphaBitFields ? 4 : 3;
        std::array<std::uint8_t, 16> maskBytes{};
        source.ReadAt(info.PaletteStart, std::span(maskBytes).first(count * 4));
        TByteCursor masks(maskBytes);
        info.Masks = {masks.U32(), masks.U32(), masks.U32(), masks.U32()};
        info.PaletteStart += count * 4;
    }
    if (IsBitFields(info)) {
        if (info.Compression == bmp::BitFields && headerBytes < bmp::V3HeaderBytes)
            info.Masks.Alpha = 0;
        if (!bmp::MasksFit(info.Masks, info.BitCount))
            throw EInvalidGraphic(TFault::Masks);
    } else if (info.BitCount == 16 || info.BitCount == 32) {
        // Masks of a v4 or v5 header count only with a bit-field compression.
        info.Masks = bmp::DefaultMasks(info.BitCount);
    } else {
        info.Masks = {};
    }

    if (!FitsStoreLimit(info.Width, info.Height, info.BitCount))
        throw EBitmapTooLarge();
    return info;
}

// The colour table: as many entries as the header says (all the depth allows
// when it says 0), no more than the depth can index, and no more than fit
// before the pixels, which is how a 12-byte header tells a short table.
std::vector<TRGBQuad> ReadPalette(const TByteSource& source, TInfo& info)
{
    if (info.PixelOffset != 0 && info.PixelOffset < info.PaletteStart)
        throw EInvalidGraphic(TFault::PixelOffset);
    if (info.BitCount > 8) {
        // A table beside true-colour pixels is unused.
        if (info.PixelOffset == 0)
            info.PixelOffset = info.PaletteStart;
        return {};
    }
    const std::uint64_t depthEntries = std::uint64_t{1} << info.BitCount;
    const std::uint64_t declared = info.ColorsUsed == 0 ? depthEntries : info.ColorsUsed;
    std::uint64_t count = std::min(declared, depthEntries);
    if (info.PixelOffset != 0) {
        const std::uint64_t room = (info.PixelOffset - info.PaletteStart) / info.PaletteEntryBytes;
        // More colours than the depth indexes is tolerated only when they are there.
        if (declared > depthEntries && declared > room)
            throw EInvalidGraphic(TFault::Palette);
        count = std::min(count, room);
    } else {
        info.PixelOffset = info.PaletteStart + count * info.PaletteEntryBytes;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * info.PaletteEntryBytes));
    source.ReadAt(info.PaletteStart, bytes);
    std::vector<TRGBQuad> palette(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* entry = bytes.data() + i * info.PaletteEntryBytes;
        palette[i] = {entry[0], entry[1], entry[2], 0};
    }
    return palette;
}

TPixelStore ReadUncompressed(const TByteSource& source, const TInfo& info)
{
    const std::uint64_t stride = static_cast<std::uint64_t>(RowBytes(info.Width, info.BitCount));
    const std::uint64_t dataBytes = stride * static_cast<std::uint64_t>(info.Height);
    if (info.PixelOffset > source.Size() || dataBytes > source.Size() - info.PixelOffset)
        throw EReadError(TFault::Truncated);
    // A 24-bit store is the one pixels are addressed in, and that addressing
    // runs bottom-up; other depths keep the file's order.
    const bool topDown = info.TopDown && info.BitCount != 24;
    TPixelStore store = TPixelStore::AllocateForOverwrite(info.Width, info.Height, info.BitCount, topDown);
    if (store.TopDown() == info.TopDown) {
        source.ReadAt(info.PixelOffset, std::span(store.Data(), store.Size()));
        return store;
    }
    // A top-down file into a bottom-up store: file row y is picture row y.
    for (std::int32_t y = 0; y < info.Height; ++y)
        source.ReadAt(info.PixelOffset + static_cast<std::uint64_t>(y) * stride,
                      std::span(store.Row(y), static_cast<std::size_t>(stride)));
    return store;
}

// Decodes RLE8 or RLE4 into a zero-filled bottom-up store. Pixels no code
// reaches keep index 0. Codes that would write past the end of a row or
// above the top row are clipped; the decoding ends at end-of-bitmap, or at
// the end of the data, whichever comes first.
void DecodeRle(std::span<const std::uint8_t> data, const TInfo& info, TPixelStore& store)
{
    const bool four = info.Compression == bmp::Rle4;
    const std::int64_t width = info.Width;
    const std::int64_t height = info.Height;
    std::int64_t x = 0;
    std::int64_t y = 0; // memory row, 0 the bottom row
    std::uint8_t* const bits = store.Data();
    const std::int64_t stride = store.Stride();

    auto put = [&](std::uint8_t index) {
        if (x < width && y < height) {
            std::uint8_t* row = bits + y * stride;
            if (four) {
                std::uint8_t& byte = row[x >> 1];
                byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | index)
                               : static_cast<std::uint8_t>((byte & 0x0F) | (index << 4));
            } else {
                row[x] = index;
            }
        }
        ++x;
    };

    std::size_t at = 0;
    while (at + 2 <= data.size() && y < height) {
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            const std::int64_t run = std::min<std::int64_t>(count, std::max<std::int64_t>(width - x, 0));
            for (std::int64_t i = 0; i < run; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            x += count - run;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return;
        case 2: // delta
            if (at + 2 > data.size())
                return;
            x += data[at];
            y += data[at + 1];
            at += 2;
            break;
        default: { // absolute run of `value` pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1u) / 2u : value;
            const std::size_t padded = (bytes + 1u) & ~std::size_t{1};
            if (bytes > data.size() - at)
                return;
            for (std::size_t i = 0; i < value; ++i) {
                const std::uint8_t byte = data[at + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            at += std::min(padded, data.size() - at);
            break;
        }
        }
    }
}

TPixelStore ReadRle(const TByteSource& source, const TInfo& info)
{
    if (info.PixelOffset > source.Size())
        throw EReadError(TFault::Truncated);
    const std::uint64_t dataBytes = source.Size() - info.PixelOffset;
    const std::int64_t pixels = std::int64_t{info.Width} * info.Height;
    if (pixels > limits::RleFreePixels && static_cast<std::uint64_t>(pixels / limits::RlePixelsPerByte) > dataBytes)
        throw EBitmapTooLarge();
    std::vector<std::uint8_t> data(static_cast<std::size_t>(dataBytes));
    source.ReadAt(info.PixelOffset, data);
    TPixelStore store = TPixelStore::Allocate(info.Width, info.Height, info.BitCount);
    DecodeRle(data, info, store);
    return store;
}

} // namespace

TPixelStore ReadBmp(const TByteSource& source)
{
    TInfo info = ReadHeaders(source);
    std::vector<TRGBQuad> palette = ReadPalette(source, info);
    TPixelStore store = IsRle(info) ? ReadRle(source, info) : ReadUncompressed(source, info);
    store.Palette = std::move(palette);
    store.Masks = info.Masks;
    return store;
}

TPixelStore ReadBmp(std::span<const std::uint8_t> file)
{
    return ReadBmp(TMemorySource(file));
}

} // namespace vell
