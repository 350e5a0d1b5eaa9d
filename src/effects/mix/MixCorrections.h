#pragma once

#include "effects/mix/MixDiagonals.h"
#include "effects/mix/MixRounding.h"
#include "effects/TintFade.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vell::effects {

// Every kernel takes floor(X / 100), for the sums X = a x P + b x (100 - P)
// of a mix, as (X x QuotientMultiplier) >> QuotientShift.
inline constexpr std::uint32_t MostMixSum = 255 * 100;
inline constexpr int QuotientShift = 22;
inline constexpr std::uint32_t QuotientMultiplier = ((1u << QuotientShift) + 99u) / 100u;
static_assert(
    [] {
        for (std::uint32_t x = 0; x <= MostMixSum; ++x)
            if ((x * QuotientMultiplier) >> QuotientShift != x / 100u)
                return false;
        return true;
    }(),
    "the quotient's multiplier divides every sum by 100");

// The extended-precision channel mix of the two sliders, in integers. With
// X = a x P + b x (100 - P), the mix is floor(X / 100) except where X is a
// multiple of 100: there the rounded sum can fall just short of the whole
// number and truncate to one less. Which pairs do is fixed per position
// and kept as one bit per (a, b), and in the more compact form the vector
// kernels apply.
enum class TMixForm {
    None,      // no pair comes out lower
    Diagonals, // few diagonals hold them all: TMixDiagonals
    Rounding,  // TMixRounding
};

class TMixCorrections {
public:
    explicit TMixCorrections(std::int32_t Position);

    std::int32_t Position() const noexcept { return FPosition; }
    // Whether any pair at this position comes out one lower.
    bool Any() const noexcept { return FAny; }
    bool Lower(std::uint8_t A, std::uint8_t B) const noexcept
    {
        const unsigned index = (unsigned{B} << 8) | A;
        return ((FBits[index >> 5] >> (index & 31u)) & 1u) != 0;
    }
    // Bit (b << 8 | a) says whether the pair (a, b) comes out one lower; the
    // order lets a vector of interleaved (a, b) bytes serve as the indices.
    const std::uint32_t* Bits() const noexcept { return FBits.data(); }

    TMixForm Form() const noexcept { return FForm; }
    const TMixDiagonals& Diagonals() const noexcept { return FDiagonals; }
    const TMixRounding& Rounding() const noexcept { return FRounding; }

private:
    std::int32_t FPosition;
    std::array<std::uint32_t, 256 * 256 / 32> FBits;
    bool FAny;
    TMixForm FForm = TMixForm::None;
    TMixDiagonals FDiagonals;
    TMixRounding FRounding;
};

// The corrections of a position 0..100, computed on first use and kept.
const TMixCorrections& MixCorrectionsAt(std::int32_t Position);

// The tint's share of a position's corrections. With the second value of
// the mix one of the tint colour's, t, the mix of a is the floor of a
// straight line in a, floor((a x Slope + 256 x Offset) / 2^16), which a
// lane computes as (((a << 8) x Slope) >> 16) + Offset, its high byte being
// the mix: the line through floor(X / 100), or one a little steeper or
// flatter that also takes one off the whole sums at one end of a's range.
// The lowered values that no line reaches are listed as exceptions.
struct TTintLine {
    static constexpr int MostExceptions = 5;
    std::uint16_t Slope = 0, Offset = 0;
    int ExceptionCount = 0;
    std::array<std::uint8_t, MostExceptions> Exceptions{};

    // The line at a, as a lane computes it.
    std::uint8_t At(std::uint8_t A) const noexcept
    {
        const auto high = static_cast<std::uint16_t>((std::uint32_t{A} << 8) * Slope >> 16);
        return static_cast<std::uint8_t>(static_cast<std::uint16_t>(high + Offset) >> 8);
    }
};

struct TTintCorrections {
    explicit TTintCorrections(const TMixCorrections& Mix);

    const TMixCorrections& Mix;
    // Lines[k] for the tint value tint::ChannelValues[k].
    std::array<TTintLine, tint::ChannelValues.size()> Lines;
    // The most exceptions of any tint value; false where one needs more than
    // a line holds, which leaves the row to the portable kernel.
    int ExceptionCount = 0;
    bool Fits = true;

    // The same as the lanes of a row of the tint colour's pixels, which
    // repeats its channel order every 3 bytes and so every Period bytes in
    // vectors of 32 and 64 bytes: the line of byte 2j in EvenSlope[j] and
    // EvenOffset[j], of byte 2j + 1 in the odd ones; Exception[e][i] the
    // e-th exception of byte i's tint value, its last repeated where it has
    // fewer, and Excepted[i] 0xFF where it has any.
    static constexpr std::size_t Period = 192;
    alignas(64) std::array<std::uint16_t, Period / 2> EvenSlope{}, OddSlope{}, EvenOffset{}, OddOffset{};
    alignas(64) std::array<std::array<std::uint8_t, Period>, TTintLine::MostExceptions> Exception{};
    alignas(64) std::array<std::uint8_t, Period> Excepted{};
};

// The same, for a position 0..100, computed on first use and kept.
const TTintCorrections& TintCorrectionsAt(std::int32_t Position);

} // namespace vell::effects
