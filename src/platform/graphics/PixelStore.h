#pragma once

#include "PixelFormat.h"
#include "PixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vell {

namespace limits {
// Rows are addressed as row × row length in 32-bit signed arithmetic, so no
// store, whatever its depth, may reach 2 GiB once held at 24 bits a pixel.
inline constexpr std::int64_t MaxStoreBytes = std::int64_t{0x7FFFFFFF};
} // namespace limits

// Bytes of one row of `width` pixels at `bitsPerPixel`, raised to a
// multiple of 4 as every BMP and device-independent bitmap row is.
constexpr std::int64_t RowBytes(std::int64_t width, int bitsPerPixel) noexcept
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// Whether a width × height picture can be held: its 24-bit store, and its
// store at `bitsPerPixel`, stay below limits::MaxStoreBytes.
bool FitsStoreLimit(std::int64_t width, std::int64_t height, int bitsPerPixel) noexcept;

// The pixels of one picture: its size, depth, row order, colour table or
// masks, and the bytes. Rows are padded to 4 bytes; a bottom-up store holds
// the bottom row first.
class TPixelStore {
public:
    TPixelStore() = default;

    // A zero-filled store. Throws EBitmapTooLarge past the store limit.
    static TPixelStore Allocate(std::int32_t width, std::int32_t height, int bitsPerPixel, bool topDown = false);
    // The same with bytes left unset, for a caller that writes every byte.
    static TPixelStore AllocateForOverwrite(std::int32_t width, std::int32_t height, int bitsPerPixel,
                                           bool topDown = false);

    std::int32_t Width() const noexcept { return FWidth; }
    std::int32_t Height() const noexcept { return FHeight; }
    int BitsPerPixel() const noexcept { return FBitsPerPixel; }
    bool TopDown() const noexcept { return FTopDown; }
    std::int32_t Stride() const noexcept { return FStride; }
    bool Empty() const noexcept { return FWidth == 0 || FHeight == 0; }

    std::uint8_t* Data() noexcept { return FBits.get(); }
    const std::uint8_t* Data() const noexcept { return FBits.get(); }
    std::size_t Size() const noexcept { return FSize; }

    // Picture row y, 0 the top row, whatever the row order in memory.
    std::uint8_t* Row(std::int32_t y) noexcept { return FBits.get() + RowOffset(y); }
    const std::uint8_t* Row(std::int32_t y) const noexcept { return FBits.get() + RowOffset(y); }

    std::vector<TRGBQuad> Palette;   // colour table of a 1-, 2-, 4- or 8-bit store
    TChannelMasks Masks;             // bit fields of a 16- or 32-bit store

    TPixelFormat Format() const noexcept;

private:
    static TPixelStore Layout(std::int32_t width, std::int32_t height, int bitsPerPixel, bool topDown);

    std::ptrdiff_t RowOffset(std::int32_t y) const noexcept
    {
        const std::int32_t memoryRow = FTopDown ? y : FHeight - 1 - y;
        return static_cast<std::ptrdiff_t>(memoryRow) * FStride;
    }

    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    int FBitsPerPixel = 0;
    bool FTopDown = false;
    std::int32_t FStride = 0;
    TPixelMemory FBits;
    std::size_t FSize = 0;
};

} // namespace vell
