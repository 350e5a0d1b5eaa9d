/*
 * Decodes little-endian fields by checking that the whole field is there before reading it and
 * moving on only afterwards, so a read that throws leaves the position where it was.
 */
#include "ByteCursor.h"

#include "platform/graphics/Exceptions.h"

namespace vell {

void TByteCursor::Need(std::size_t count) const
{
    if (!Has(count))
        throw EReadError();
}

std::uint8_t TByteCursor::U8()
{
    Need(1);
    return FBytes[FPosition++];
}

std::uint16_t TByteCursor::U16()
{
    Need(2);
    // The first byte is the low one: 34 12 gives 0x1234.
    const std::uint16_t value = static_cast<std::uint16_t>(FBytes[FPosition] | FBytes[FPosition + 1] << 8);
    FPosition += 2;
    return value;
}

std::uint32_t TByteCursor::U32()
{
    Need(4);
    // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
    // not fit an int.
    const std::uint32_t value = std::uint32_t{FBytes[FPosition]} | std::uint32_t{FBytes[FPosition + 1]} << 8 |
                                std::uint32_t{FBytes[FPosition + 2]} << 16 | std::uint32_t{FBytes[FPosition + 3]} << 24;
    FPosition += 4;
    return value;
}

std::int32_t TByteCursor::I32()
{
    return static_cast<std::int32_t>(U32());
}

void TByteCursor::Skip(std::size_t count)
{
    Need(count);
    FPosition += count;
}

std::span<const std::uint8_t> TByteCursor::Take(std::size_t count)
{
    Need(count);
    const auto bytes = FBytes.subspan(FPosition, count);
    FPosition += count;
    return bytes;
}

} // namespace vell
