/*
 * Turns a store of 1 to 32 bits a pixel into a bottom-up 24-bit one. ConvertToBgr24 checks the
 * depth, allocates the target, clears its row padding and picks one loop by depth and masks:
 * palette lookup, plain copy, dropping the fourth byte, or general bit fields. Each loop reaches
 * rows through Row(y), which hides the source's row order, and writes pixels as blue, green, red.
 */
#include "PixelConversion.h"

#include "Exceptions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace vell {

namespace {

struct TBgr {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
};

// One bit-field channel scaled to 8 bits as v × 255 / max, rounded to
// nearest. max is odd, so the quotient never lands on a half and adding
// max / 2 before dividing rounds exactly.
class TChannel {
public:
    explicit TChannel(std::uint32_t mask)
    {
        // A zero mask leaves FMax at 0, which makes the channel read as 0 and keeps Scale from
        // dividing by zero.
        if (mask == 0)
            return;
        FShift = std::countr_zero(mask);
        // For 0x07E0 the shift is 5 and FMax is 63.
        FMax = mask >> FShift;
        // Wider channels are computed per pixel: a table for a 32-bit mask would need 2^32
        // entries.
        if (FMax <= MaxTableEntries) {
            FTable.resize(FMax + 1);
            for (std::uint32_t v = 0; v <= FMax; ++v)
                FTable[v] = Scale(v);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const noexcept
    {
        if (FMax == 0)
            return 0;
        const std::uint32_t v = (pixel >> FShift) & FMax;
        return FTable.empty() ? Scale(v) : FTable[v];
    }

private:
    static constexpr std::uint32_t MaxTableEntries = 0xFFFF;

    std::uint8_t Scale(std::uint32_t v) const noexcept
    {
        // With FMax 31, v = 16 gives (4080 + 15) / 31 = 132 and v = 31 gives 255. The product
        // needs 64 bits, since v may fill 32.
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + FMax / 2) / FMax);
    }

    int FShift = 0;
    std::uint32_t FMax = 0;
    std::vector<std::uint8_t> FTable;
};

std::array<TBgr, 256> PaletteTable(const TPixelStore& source)
{
    // Indices past the colour table read as black.
    std::array<TBgr, 256> table{};
    // Entries past 256 are dropped, as no index of 8 bits or fewer reaches them.
    const std::size_t count = std::min<std::size_t>(source.Palette.size(), table.size());
    for (std::size_t i = 0; i < count; ++i)
        table[i] = {source.Palette[i].Blue, source.Palette[i].Green, source.Palette[i].Red};
    return table;
}

void ConvertIndexed(const TPixelStore& source, TPixelStore& target)
{
    const std::array<TBgr, 256> table = PaletteTable(source);
    const int bits = source.BitsPerPixel();
    const unsigned mask = (1u << bits) - 1;
    const int perByte = 8 / bits;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint8_t* in = source.Row(y);
        std::uint8_t* out = target.Row(y);
        for (std::int32_t x = 0; x < source.Width(); ++x, out += 3) {
            unsigned index;
            if (bits == 8) {
                index = in[x];
            } else {
                // The leftmost pixel sits in the high bits of its byte.
                const int shift = 8 - bits * (x % perByte + 1);
                // At 4 bits, x = 3 reads byte 1 with shift 8 - 4 × 2 = 0, the low half.
                index = (in[x / perByte] >> shift) & mask;
            }
            const TBgr& c = table[index];
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
        }
    }
}

void ConvertBitFields(const TPixelStore& source, TPixelStore& target)
{
    const TChannel red(source.Masks.Red);
    const TChannel green(source.Masks.Green);
    const TChannel blue(source.Masks.Blue);
    const bool wide = source.BitsPerPixel() == 32;
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint8_t* in = source.Row(y);
        std::uint8_t* out = target.Row(y);
        for (std::int32_t x = 0; x < source.Width(); ++x, out += 3) {
            std::uint32_t pixel;
            if (wide) {
                // Built byte by byte, low byte first, so the result does not depend on the host's
                // byte order or on alignment.
                pixel = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
                        std::uint32_t{in[3]} << 24;
                in += 4;
            } else {
                pixel = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8;
                in += 2;
            }
            out[0] = blue(pixel);
            out[1] = green(pixel);
            out[2] = red(pixel);
        }
    }
}

// Fits just the 8-8-8 masks, where blue is the lowest byte; gives what ConvertBitFields would,
// without its shifts and lookups.
void ConvertBgrx(const TPixelStore& source, TPixelStore& target)
{
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        const std::uint8_t* in = source.Row(y);
        std::uint8_t* out = target.Row(y);
        for (std::int32_t x = 0; x < source.Width(); ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void CopyBgr(const TPixelStore& source, TPixelStore& target)
{
    // The source's padding is left out, so the target keeps its zeroed fill.
    const std::size_t pixelBytes = static_cast<std::size_t>(source.Width()) * 3;
    for (std::int32_t y = 0; y < source.Height(); ++y)
        std::memcpy(target.Row(y), source.Row(y), pixelBytes);
}

} // namespace

TPixelStore ConvertToBgr24(const TPixelStore& source)
{
    const int bits = source.BitsPerPixel();
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EInvalidGraphic(TFault::BitCount);
    TPixelStore target = TPixelStore::AllocateForOverwrite(source.Width(), source.Height(), 24);
    // Only the fill bytes at the end of each row are not written below.
    const std::size_t pixelBytes = static_cast<std::size_t>(source.Width()) * 3;
    // A row of 5 pixels has 15 pixel bytes in a stride of 16, so one byte is cleared.
    for (std::int32_t y = 0; y < target.Height(); ++y)
        std::memset(target.Row(y) + pixelBytes, 0, static_cast<std::size_t>(target.Stride()) - pixelBytes);

    if (source.Empty())
        return target;
    // 16-bit stores go by their masks in every case. An alpha mask does not stop the 32-bit short
    // cut, since SameColours ignores it.
    if (bits <= 8)
        ConvertIndexed(source, target);
    else if (bits == 24)
        CopyBgr(source, target);
    else if (bits == 32 && SameColours(source.Masks, masks::Rgb888))
        ConvertBgrx(source, target);
    else
        ConvertBitFields(source, target);
    return target;
}

} // namespace vell
