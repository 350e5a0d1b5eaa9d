#pragma once

#include <cstdint>

namespace vell::extended {

// A non-negative number with a 64-bit significand, Significand x 2^Exponent,
// rounded like the x87 80-bit format: every product and sum is formed
// exactly and then rounded to 64 significant bits, to nearest, ties to even.
// Pure integer arithmetic, so it gives the same bits on every compiler and
// processor (long double is 80-bit on x86 only).
struct TExtended {
    std::uint64_t Significand = 0; // bit 63 set unless the value is 0
    std::int32_t Exponent = 0;
    friend constexpr bool operator==(const TExtended&, const TExtended&) = default;
};

TExtended FromInteger(std::uint64_t Value) noexcept;
TExtended Multiply(TExtended X, TExtended Y) noexcept;
TExtended Add(TExtended X, TExtended Y) noexcept;
// Truncation toward zero, for values below 2^63.
std::uint64_t Truncate(TExtended X) noexcept;

// The extended number nearest to 0.01, 0.24 of a unit in the last place below it.
inline constexpr TExtended Hundredth{0xA3D70A3D70A3D70AULL, -70};

// The slider effects' weights at a position 0..100: P x c for the first
// picture and (100 - P) x c for the second, c the extended hundredth, each
// product rounded.
struct TWeights {
    TExtended First, Second;
};
TWeights Weights(std::int32_t Position) noexcept;

} // namespace vell::extended
