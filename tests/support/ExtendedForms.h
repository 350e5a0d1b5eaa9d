#pragma once

#include "effects/mix/Extended.h"

#include <cstdint>

// The effects' channel arithmetic in its floating-point form, step by step
// in the soft extended float: what the integer tables and kernels are
// checked against.
namespace vell::extended {

// The extended number nearest to 1/255, just above it.
inline constexpr TExtended Reciprocal255{0x8080808080808081ULL, -71};

// The slider effects' channel mix: trunc(a x (P x c) + b x ((100 - P) x c)),
// each step rounded on its own.
inline std::uint8_t Mix(std::uint8_t a, std::uint8_t b, std::int32_t position) noexcept
{
    const TWeights w = Weights(position);
    const TExtended t1 = Multiply(FromInteger(a), w.First);
    const TExtended t2 = Multiply(FromInteger(b), w.Second);
    return static_cast<std::uint8_t>(Truncate(Add(t1, t2)));
}

// The lens light in its floating-point form: trunc(d + ((255 - d) x l) x k).
inline std::uint8_t Light(std::uint8_t d, std::uint8_t l) noexcept
{
    const TExtended product = FromInteger(std::uint64_t{255u - d} * l);
    return static_cast<std::uint8_t>(Truncate(Add(FromInteger(d), Multiply(product, Reciprocal255))));
}

} // namespace vell::extended
