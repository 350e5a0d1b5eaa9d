#pragma once

#include <cstdint>

namespace vell::effects {

// Which whole sums come out one lower, as arithmetic on 16-bit lanes rather
// than a table. With q = X / 100 whole, t1 = round(a x w1), t2 = round(b x w2)
// and H half the spacing of 64-bit-significand numbers just below q, the
// rounded sum falls below q exactly when D = t1 + t2 - q + H < 0. Counted in
// the position's unit 2^Unit (the finest of the three), |D| < 2^15 for every
// whole sum, and q x 2^-Unit is a multiple of 2^16 since Unit <= -65: so D
// is the sum of t1, t2 and H taken modulo 2^16, and each of those is a few
// multiplies and masks on the channel value.
struct TMixRounding {
    // How a product halfway between two neighbours is rounded. The
    // definition goes to the even one; where going always up or always
    // down gives the same corrections at the position, that is cheaper.
    enum class THalfway { Even, Up, Down };

    // v x w rounded to 64 significant bits, modulo 2^16 in the unit.
    struct TProduct {
        // v x Multiplier is the exact product's low 16 bits in its own last
        // place, 2^-64 of its weight's.
        std::uint16_t Multiplier = 0;
        // (v x Excess) >> 16 has as many bits as the rounding drops from the
        // exact product.
        std::uint16_t Excess = 0;
        // From the product's own unit to the position's.
        std::int32_t Shift = 0;
        THalfway Halfway = THalfway::Even;

        std::uint16_t Rounded(std::uint8_t V) const noexcept;
    };

    // LowerBits: bit (b << 8 | a) set where the pair comes out one lower; the
    // cheapest halfway rules that reproduce them are chosen.
    TMixRounding(std::int32_t Position, const std::uint32_t* LowerBits);

    TProduct First;  // a x w1
    TProduct Second; // b x w2
    // H = (the least power of two >= q) << HalfSpacingShift in the unit.
    std::int32_t HalfSpacingShift = 0;
    std::int32_t Unit = 0;

    // For a pair whose sum is whole with quotient Q >= 1.
    bool Lower(std::uint8_t A, std::uint8_t B, std::uint32_t Q) const noexcept;
};

} // namespace vell::effects
