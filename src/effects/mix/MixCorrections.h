#pragma once

#include "effects/mix/MixDiagonals.h"
#include "effects/mix/MixRounding.h"
#include "effects/TintFade.h"

#include <array>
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

// The tint's share of a position's corrections: its second channel value
// is always one of the tint colour's, so the values a that come out one
// lower fit in a 256-bit set per tint value, bit a & 7 of byte a >> 3.
struct TTintCorrections {
    explicit TTintCorrections(const TMixCorrections& Mix);

    const TMixCorrections& Mix;
    bool Any = false;
    // Lower[k] for the tint value tint::ChannelValues[k].
    std::array<std::array<std::uint8_t, 32>, tint::ChannelValues.size()> Lower{};

    // The same in the cheapest form a vector kernel can test. At most
    // positions each tint value's set is empty, holds every a whose sum is
    // whole, or holds a few values, which a few comparisons find faster
    // than the set's lookup.
    enum class TForm { None, Whole, Listed, Sets };
    TForm Form = TForm::None;
    // Whole: which tint values have every whole sum lowered (the others none).
    std::array<bool, tint::ChannelValues.size()> AllWhole{};
    // Listed: the values of a lowered with each tint value, as
    // Pairs[0..PairCount), each (tint value << 8 | a), where they are at
    // most MostPairs, and where ListedCount is at most MostListed as
    // Listed[k][0..ListedCount), tint value k's, the last repeated where it
    // has fewer, none where HasListed[k] is false.
    static constexpr int MostListed = 3, MostPairs = 4;
    int ListedCount = 0;
    std::array<bool, tint::ChannelValues.size()> HasListed{};
    std::array<std::array<std::uint8_t, MostListed>, tint::ChannelValues.size()> Listed{};
    int PairCount = 0;
    std::array<std::uint16_t, MostPairs> Pairs{};
};

// The same, for a position 0..100, computed on first use and kept.
const TTintCorrections& TintCorrectionsAt(std::int32_t Position);

} // namespace vell::effects
