#pragma once

#include <array>
#include <cstdint>

namespace vell::effects {

// A position's lowered pairs by diagonal. A sum a x P + b x (100 - P) is
// whole only where a - b is a multiple of 100 / gcd(P, 100), so at most
// positions the pairs that come out one lower lie on a few diagonals
// a - b = d. Each diagonal's pairs are kept as a 128-bit set per half of
// the range of b that holds any, bit b & 7 of byte (b >> 3) & 15, which a
// byte shuffle looks up.
//
// The sets need no test of whether the sum is whole: a lane whose a - b
// only agrees with d modulo 256 has a - b = d -+ 256, and its b lies where
// the diagonal has no pairs, so its bit is clear.
struct TMixDiagonals {
    // Positions needing more sets than this use the rounding form, which
    // costs less than fifteen or more sets a step.
    static constexpr int Most = 14;

    struct TSet {
        std::uint8_t Difference = 0; // a - b modulo 256
        bool High = false;           // for b >= 128
        std::array<std::uint8_t, 16> Bits{};
    };

    int Count = 0;
    // Those for b < 128 first.
    std::array<TSet, Most> Sets{};

    bool Lower(std::uint8_t A, std::uint8_t B) const noexcept
    {
        const auto difference = static_cast<std::uint8_t>(A - B);
        for (int k = 0; k < Count; ++k)
            if (Sets[k].Difference == difference && Sets[k].High == (B >= 128))
                return ((Sets[k].Bits[(B >> 3) & 15u] >> (B & 7u)) & 1u) != 0;
        return false;
    }
};

} // namespace vell::effects
