#include "effects/mix/Extended.h"

#include <bit>

namespace vell::extended {

namespace {

// 128-bit unsigned arithmetic on two halves, so that no compiler extension
// is needed.
struct U128 {
    std::uint64_t Hi = 0;
    std::uint64_t Lo = 0;
};

U128 MultiplyWide(std::uint64_t x, std::uint64_t y) noexcept
{
    const std::uint64_t x0 = x & 0xFFFFFFFFu, x1 = x >> 32;
    const std::uint64_t y0 = y & 0xFFFFFFFFu, y1 = y >> 32;
    const std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

U128 ShiftLeft(std::uint64_t x, int n) noexcept
{
    if (n == 0)
        return {0, x};
    if (n >= 64)
        return {x << (n - 64), 0};
    return {x >> (64 - n), x << n};
}

U128 AddWide(U128 x, U128 y) noexcept
{
    const std::uint64_t lo = x.Lo + y.Lo;
    return {x.Hi + y.Hi + (lo < x.Lo ? 1u : 0u), lo};
}

// Rounds Value x 2^Exponent to 64 significant bits, to nearest, ties to
// even. Sticky says that nonzero bits below Value were already dropped.
TExtended Round(U128 value, std::int32_t exponent, bool sticky) noexcept
{
    if (value.Hi == 0 && value.Lo == 0)
        return {};
    const int length = value.Hi != 0 ? 128 - std::countl_zero(value.Hi) : 64 - std::countl_zero(value.Lo);
    if (length <= 64) {
        // Exact: sticky bits only come with values that need rounding.
        const int up = 64 - length;
        return {value.Lo << up, exponent - up};
    }
    const int shift = length - 64; // 1..64
    std::uint64_t kept;
    std::uint64_t rest; // the dropped bits, left-aligned
    if (shift == 64) {
        kept = value.Hi;
        rest = value.Lo;
    } else {
        kept = (value.Hi << (64 - shift)) | (value.Lo >> shift);
        rest = value.Lo << (64 - shift);
    }
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    const bool roundUp = rest > half || (rest == half && (sticky || (kept & 1u) != 0));
    std::int32_t e = exponent + shift;
    if (roundUp && ++kept == 0) {
        kept = half;
        ++e;
    }
    return {kept, e};
}

} // namespace

TExtended FromInteger(std::uint64_t value) noexcept
{
    return Round({0, value}, 0, false);
}

TExtended Multiply(TExtended x, TExtended y) noexcept
{
    if (x.Significand == 0 || y.Significand == 0)
        return {};
    return Round(MultiplyWide(x.Significand, y.Significand), x.Exponent + y.Exponent, false);
}

TExtended Add(TExtended x, TExtended y) noexcept
{
    if (x.Significand == 0)
        return y;
    if (y.Significand == 0)
        return x;
    if (x.Exponent < y.Exponent) {
        const TExtended t = x;
        x = y;
        y = t;
    }
    const std::int64_t gap = std::int64_t{x.Exponent} - y.Exponent;
    if (gap <= 63)
        return Round(AddWide(ShiftLeft(x.Significand, static_cast<int>(gap)), {0, y.Significand}), y.Exponent, false);
    if (gap >= 66) // y lies below a quarter of x's last place
        return x;
    // Keep x within 127 bits; the few low bits of y that fall away only
    // matter as a sticky bit.
    const int drop = static_cast<int>(gap) - 63;
    const bool sticky = (y.Significand & ((std::uint64_t{1} << drop) - 1)) != 0;
    return Round(AddWide(ShiftLeft(x.Significand, 63), {0, y.Significand >> drop}), y.Exponent + drop, sticky);
}

std::uint64_t Truncate(TExtended x) noexcept
{
    if (x.Significand == 0 || x.Exponent <= -64)
        return 0;
    if (x.Exponent < 0)
        return x.Significand >> -x.Exponent;
    return x.Significand << x.Exponent;
}

TWeights Weights(std::int32_t position) noexcept
{
    return {Multiply(FromInteger(static_cast<std::uint64_t>(position)), Hundredth),
            Multiply(FromInteger(static_cast<std::uint64_t>(100 - position)), Hundredth)};
}

} // namespace vell::extended
