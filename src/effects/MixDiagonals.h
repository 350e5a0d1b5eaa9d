#pragma once

#include <array>
#include <cstdint>

namespace vell::effects {

// A position's lowered pairs by diagonal. A sum a x P + b x (100 - P) is
// whole only where a - b is a multiple of 100 / gcd(P, 100), so at most
// positions the pairs that come out one lower lie on a few diagonals
// a - b = d; each diagonal's pairs are kept as a 256-bit set over b, bit
// b & 7 of byte b >> 3, which byte shuffles can look up.
struct TMixDiagonals {
    // Positions with more diagonals than this use the rounding form.
    static constexpr int Most = 8;

    int Count = 0;
    // a - b modulo 256 per diagonal; with whole sums it names the diagonal,
    // since no multiple of 100 / gcd(P, 100) that has corrections divides 256.
    std::array<std::uint8_t, Most> Difference{};
    std::array<std::array<std::uint8_t, 32>, Most> Sets{};

    bool Lower(std::uint8_t A, std::uint8_t B) const noexcept
    {
        const auto difference = static_cast<std::uint8_t>(A - B);
        for (int k = 0; k < Count; ++k)
            if (Difference[k] == difference)
                return ((Sets[k][B >> 3] >> (B & 7u)) & 1u) != 0;
        return false;
    }
};

} // namespace vell::effects
