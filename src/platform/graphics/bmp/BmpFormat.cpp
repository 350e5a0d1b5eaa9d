/*
 * Checks the channel masks of bit-field pixels against the pixel size and each other.
 */
#include "BmpFormat.h"

#include <bit>
#include <initializer_list>

namespace vell::bmp {

namespace {

bool IsContiguous(std::uint32_t mask) noexcept
{
    // countr_zero(0) is 32, too wide a shift for a 32-bit value.
    if (mask == 0)
        return true;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    // Adding 1 to a single run carries past it: 0xF800 shifts to 0x1F, and 0x1F & 0x20 is 0.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

bool MasksFit(const TChannelMasks& masks, int bitCount) noexcept
{
    // Held in 64 bits so that a bitCount of 32 is a valid shift.
    const std::uint64_t pixelBits = (std::uint64_t{1} << bitCount) - 1;
    for (const std::uint32_t mask : {masks.Red, masks.Green, masks.Blue, masks.Alpha}) {
        if (!IsContiguous(mask) || (mask & ~pixelBits) != 0)
            return false;
    }
    return (masks.Red & masks.Green) == 0 && (masks.Red & masks.Blue) == 0 && (masks.Green & masks.Blue) == 0 &&
           ((masks.Red | masks.Green | masks.Blue) & masks.Alpha) == 0;
}

} // namespace vell::bmp
