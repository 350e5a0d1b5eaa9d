#pragma once

#include "picture/Pixel24.h"
#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace vell {

// A picture held at 24 bits a pixel with direct pixel access. It keeps the
// address of row 0 and the row length of its store, refreshed on every
// change notification, so that a pixel costs one multiplication and a
// three-byte copy. Pixel access checks nothing: callers stay inside the
// picture and use it only once the picture is 24-bit. A writable address
// serves the call that takes it: taking it moves the picture's Version on,
// so that whoever remembers the pixels as they were knows to look again.
class TRastrum : public TBitmap {
public:
    TRastrum() = default;

    void WritePixel(std::int32_t X, std::int32_t Y, TPixel24 Value) noexcept
    {
        PixelsChanged();
        std::uint8_t* const at = PixelAddress(X, Y);
        at[0] = Value.Blue;
        at[1] = Value.Green;
        at[2] = Value.Red;
    }

    void ReadPixel(std::int32_t X, std::int32_t Y, TPixel24& Pixel) const noexcept
    {
        const std::uint8_t* const at = PixelAddress(X, Y);
        Pixel.Blue = at[0];
        Pixel.Green = at[1];
        Pixel.Red = at[2];
    }

    // Start of row Y by the same rule as the pixels, for loops over a row.
    std::uint8_t* Row(std::int32_t Y) noexcept
    {
        PixelsChanged();
        return FScanLine0 - static_cast<std::ptrdiff_t>(Y * FLineBytes);
    }
    const std::uint8_t* Row(std::int32_t Y) const noexcept { return FScanLine0 - static_cast<std::ptrdiff_t>(Y * FLineBytes); }

    const std::uint8_t* ScanLine0() const noexcept { return FScanLine0; }

    // For a writer that changes many scattered pixels: the address of pixel
    // (X, Y), told to nobody, so that a pixel costs no more than its bytes.
    // The writer calls PixelsChanged once it is done, before anyone else
    // looks at the picture.
    std::uint8_t* PixelToChange(std::int32_t X, std::int32_t Y) noexcept { return PixelAddress(X, Y); }
    std::int32_t LineBytes() const noexcept { return FLineBytes; }

protected:
    void Changed(TObject* Sender) override;

private:
    std::uint8_t* PixelAddress(std::int32_t X, std::int32_t Y) const noexcept
    {
        return FScanLine0 - static_cast<std::ptrdiff_t>(Y * FLineBytes) + 3 * static_cast<std::ptrdiff_t>(X);
    }

    std::uint8_t* FScanLine0 = nullptr;
    std::int32_t FLineBytes = 0;
};

} // namespace vell
