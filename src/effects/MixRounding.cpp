#include "effects/MixRounding.h"

#include "effects/Extended.h"

#include <algorithm>
#include <bit>

namespace vell::effects {

namespace {

// The spacing of 64-bit-significand numbers just below 1 is 2^-64, so H is
// 2^-65 there and 2^(k - 65) for q in (2^(k-1), 2^k].
constexpr std::int32_t HalfSpacingExponent = -65;

unsigned HighestBit(unsigned v) noexcept
{
    return v == 0 ? 0 : 1u << (std::bit_width(v) - 1);
}

// Bits the rounding of v x Significand to 64 bits drops.
int DroppedBits(unsigned v, std::uint64_t significand) noexcept
{
    // The product's bits above the lowest 64, from its two 32-bit halves.
    const std::uint64_t low = (significand & 0xFFFFFFFFu) * v;
    const std::uint64_t high = (significand >> 32) * v + (low >> 32);
    return std::bit_width(high >> 32);
}

TMixRounding::TProduct MakeProduct(const extended::TExtended& w, std::int32_t unit) noexcept
{
    TMixRounding::TProduct product;
    product.Shift = w.Exponent - unit;
    product.Multiplier = static_cast<std::uint16_t>(w.Significand << product.Shift);
    // The top 16 bits of the significand, or one more, give the product's
    // excess bits; which of the two holds is checked value by value.
    const auto top = static_cast<std::uint16_t>(w.Significand >> 48);
    for (const std::uint32_t excess : {std::uint32_t{top}, std::uint32_t{top} + 1u}) {
        if (excess > 0xFFFFu)
            continue;
        bool fits = true;
        for (unsigned v = 0; v < 256 && fits; ++v)
            fits = static_cast<int>(std::bit_width((v * excess) >> 16)) == DroppedBits(v, w.Significand);
        if (fits) {
            product.Excess = static_cast<std::uint16_t>(excess);
            break;
        }
    }
    for (unsigned v = 1; v < 256; ++v) {
        const int dropped = DroppedBits(v, w.Significand);
        if (dropped == 0)
            continue;
        const std::uint64_t lowBits = (w.Significand * v) & ((std::uint64_t{1} << dropped) - 1);
        product.Ties = product.Ties || lowBits == std::uint64_t{1} << (dropped - 1);
    }
    return product;
}

} // namespace

std::uint16_t TMixRounding::TProduct::Rounded(std::uint8_t v) const noexcept
{
    const auto exact = static_cast<std::uint16_t>(v * Multiplier);
    const auto half = static_cast<std::uint16_t>(HighestBit((v * Excess) >> 16) << Shift);
    if (half == 0)
        return exact;
    const auto dropped = static_cast<std::uint16_t>(2 * half - 1);
    // Halfway goes to the even neighbour: add one more where the kept
    // part's last bit is set.
    const unsigned odd = (exact & (2 * half)) != 0 ? 1 : 0;
    return static_cast<std::uint16_t>((exact + half - 1 + odd) & ~dropped);
}

TMixRounding::TMixRounding(std::int32_t position)
{
    using namespace extended;
    const TExtended w1 = Multiply(FromInteger(static_cast<std::uint64_t>(position)), Hundredth);
    const TExtended w2 = Multiply(FromInteger(static_cast<std::uint64_t>(100 - position)), Hundredth);
    // A weight of 0 contributes nothing; its exponent must not set the unit.
    const std::int32_t e1 = w1.Significand != 0 ? w1.Exponent : HalfSpacingExponent;
    const std::int32_t e2 = w2.Significand != 0 ? w2.Exponent : HalfSpacingExponent;
    Unit = std::min({e1, e2, HalfSpacingExponent});
    First = MakeProduct({w1.Significand, e1}, Unit);
    Second = MakeProduct({w2.Significand, e2}, Unit);
    HalfSpacingShift = HalfSpacingExponent - Unit;
}

bool TMixRounding::Lower(std::uint8_t a, std::uint8_t b, std::uint32_t q) const noexcept
{
    const unsigned power = std::bit_ceil(q);
    const auto d = static_cast<std::int16_t>(First.Rounded(a) + Second.Rounded(b) + (power << HalfSpacingShift));
    return d < 0;
}

} // namespace vell::effects
