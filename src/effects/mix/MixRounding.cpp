#include "effects/mix/MixRounding.h"

#include "effects/mix/Extended.h"

#include <algorithm>
#include <bit>

namespace vell::effects {

namespace {

// The spacing of 64-bit-significand numbers just below 1 is 2^-64, so H is
// 2^-65 there and 2^(k - 65) for q in (2^(k-1), 2^k].
constexpr std::int32_t HalfSpacingExponent = -65;

// Bits the rounding of v x Significand to 64 bits drops.
int DroppedBits(unsigned v, std::uint64_t significand) noexcept
{
    // The product's bits above the lowest 64, from its two 32-bit halves.
    const std::uint64_t low = (significand & 0xFFFFFFFFu) * v;
    const std::uint64_t high = (significand >> 32) * v + (low >> 32);
    return static_cast<int>(std::bit_width(high >> 32));
}

TMixRounding::TProduct MakeProduct(const extended::TExtended& w, std::int32_t unit) noexcept
{
    TMixRounding::TProduct product;
    product.Shift = w.Exponent - unit;
    product.Multiplier = static_cast<std::uint16_t>(w.Significand);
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
    return product;
}

} // namespace

std::uint16_t TMixRounding::TProduct::Rounded(std::uint8_t v) const noexcept
{
    const auto exact = static_cast<std::uint16_t>(v * Multiplier);
    // All ones over the dropped bits.
    const unsigned dropped = (std::bit_ceil(((v * Excess) >> 16) + 1u)) - 1u;
    const unsigned half = (dropped + 1) >> 1;
    unsigned rounded = exact;
    switch (Halfway) {
    case THalfway::Up:
        rounded = exact + half;
        break;
    case THalfway::Down:
        rounded = exact + (dropped >> 1);
        break;
    case THalfway::Even:
        // One more than down where the kept part is odd.
        if (dropped != 0)
            rounded = exact + half - 1 + ((exact & (2 * half)) != 0 ? 1 : 0);
        break;
    }
    return static_cast<std::uint16_t>((rounded & ~dropped) << Shift);
}

TMixRounding::TMixRounding(std::int32_t position, const std::uint32_t* lowerBits)
{
    using namespace extended;
    const TWeights w = Weights(position);
    // A weight of 0 contributes nothing; its exponent must not set the unit.
    const std::int32_t e1 = w.First.Significand != 0 ? w.First.Exponent : HalfSpacingExponent;
    const std::int32_t e2 = w.Second.Significand != 0 ? w.Second.Exponent : HalfSpacingExponent;
    Unit = std::min({e1, e2, HalfSpacingExponent});
    First = MakeProduct({w.First.Significand, e1}, Unit);
    Second = MakeProduct({w.Second.Significand, e2}, Unit);
    HalfSpacingShift = HalfSpacingExponent - Unit;

    // Every whole sum must come out as the bits say; try the cheap rules
    // first, the first product's before the second's.
    const auto p = static_cast<unsigned>(position);
    const auto reproduces = [&] {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b) {
                const unsigned x = a * p + b * (100u - p);
                if (x % 100u != 0 || x == 0)
                    continue;
                const unsigned index = (b << 8) | a;
                const bool expected = ((lowerBits[index >> 5] >> (index & 31u)) & 1u) != 0;
                if (Lower(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), x / 100u) != expected)
                    return false;
            }
        return true;
    };
    for (TProduct* product : {&First, &Second}) {
        bool found = false;
        for (const THalfway halfway : {THalfway::Down, THalfway::Up}) {
            product->Halfway = halfway;
            if ((found = reproduces()))
                break;
        }
        if (!found)
            product->Halfway = THalfway::Even;
    }
}

bool TMixRounding::Lower(std::uint8_t a, std::uint8_t b, std::uint32_t q) const noexcept
{
    const unsigned power = std::bit_ceil(q);
    const auto d = static_cast<std::int16_t>(First.Rounded(a) + Second.Rounded(b) + (power << HalfSpacingShift));
    return d < 0;
}

} // namespace vell::effects
