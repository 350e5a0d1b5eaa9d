/*
 * Converts lengths between logical, native and device pixels, rounding each result to the nearest
 * integer.
 */
#include "platform/ui/qt/WindowScale.h"

#include <cmath>

namespace vell {

namespace {

std::int32_t Rounded(double length) noexcept
{
    return static_cast<std::int32_t>(std::lround(length));
}

} // namespace

std::int32_t NativeLength(std::int32_t logical, const TWindowScale& scale) noexcept
{
    return Rounded(logical * scale.Native());
}

std::int32_t LogicalLength(std::int32_t native, const TWindowScale& scale) noexcept
{
    // At Device 3 and Buffer 2, Native() is 1.5: 101 native pixels give 67 logical ones, and
    // NativeLength turns 67 back into 101.
    return Rounded(native / scale.Native());
}

TRect DeviceClientArea(std::int32_t nativeWidth, std::int32_t nativeHeight, const TWindowScale& scale) noexcept
{
    return Rect(0, 0, Rounded(nativeWidth * scale.Buffer), Rounded(nativeHeight * scale.Buffer));
}

} // namespace vell
