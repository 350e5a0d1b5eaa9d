// The integer emulation of the 64-bit-significand arithmetic against the
// hardware's own, where the compiler's long double is that format (x87).

#include "support/ExtendedForms.h"

#include "effects/mix/Extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace vell::extended {
namespace {

constexpr bool HardwareExtended = std::numeric_limits<long double>::digits == 64;

long double ToLongDouble(TExtended x)
{
    return std::ldexp(static_cast<long double>(x.Significand), x.Exponent);
}

TExtended FromLongDouble(long double x)
{
    if (x == 0)
        return {};
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent); // in [0.5, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// Significands with the top bit set and exponents around those of the
// effects' weights and channel values, so that sums both align and carry.
class RandomOperands {
public:
    TExtended Next()
    {
        const std::uint64_t bits = FBits(FEngine) | (std::uint64_t{1} << 63);
        // Short significands too, whose products and sums are exact.
        const std::uint64_t significand = FShort(FEngine) == 0 ? bits & ~((std::uint64_t{1} << 40) - 1) : bits;
        return {significand, FExponent(FEngine)};
    }

private:
    std::mt19937_64 FEngine{20261226};
    std::uniform_int_distribution<std::uint64_t> FBits;
    std::uniform_int_distribution<int> FShort{0, 3};
    std::uniform_int_distribution<std::int32_t> FExponent{-80, -50};
};

TEST(ExtendedArithmetic, RoundsAsTheHardwareDoes)
{
    if (!HardwareExtended)
        GTEST_SKIP() << "long double has " << std::numeric_limits<long double>::digits
                     << " significant bits here, not 64: no hardware to compare with";
    RandomOperands operands;
    for (int i = 0; i < 200000; ++i) {
        const TExtended x = operands.Next(), y = operands.Next();
        const long double lx = ToLongDouble(x), ly = ToLongDouble(y);
        ASSERT_EQ(FromLongDouble(lx), x);
        ASSERT_EQ(Multiply(x, y), FromLongDouble(lx * ly)) << std::hex << x.Significand << " x " << y.Significand;
        ASSERT_EQ(Add(x, y), FromLongDouble(lx + ly)) << std::hex << x.Significand << " + " << y.Significand;
    }
}

TEST(ExtendedArithmetic, TruncatesAsTheHardwareDoes)
{
    if (!HardwareExtended)
        GTEST_SKIP() << "long double has " << std::numeric_limits<long double>::digits
                     << " significant bits here, not 64: no hardware to compare with";
    std::mt19937_64 engine(255);
    std::uniform_int_distribution<std::int32_t> exponent(-66, -2);
    for (int i = 0; i < 100000; ++i) {
        const TExtended x{engine() | (std::uint64_t{1} << 63), exponent(engine)};
        ASSERT_EQ(Truncate(x), static_cast<std::uint64_t>(ToLongDouble(x))) << std::hex << x.Significand;
    }
    EXPECT_EQ(FromInteger(255), FromLongDouble(255.0L));
    EXPECT_EQ(Hundredth, FromLongDouble(0.01L));
    EXPECT_EQ(Reciprocal255, FromLongDouble(1.0L / 255));
}

} // namespace
} // namespace vell::extended
