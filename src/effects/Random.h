#pragma once

#include <cstdint>

namespace vell {

// State of the program-wide random sequence: 0 at start, never reseeded.
extern std::uint32_t RandSeed;

inline constexpr std::uint32_t RandomMultiplier = 134775813u;

// The next whole number in 0..n-1 from the program-wide 32-bit linear
// congruential generator. Random(0) returns 0 and still advances the state.
inline std::int32_t Random(std::int32_t n) noexcept
{
    RandSeed = RandSeed * RandomMultiplier + 1u;
    return static_cast<std::int32_t>((std::uint64_t{RandSeed} * static_cast<std::uint32_t>(n)) >> 32);
}

} // namespace vell
