// The compact forms of the blend's corrections against the extended-precision
// definition, over every whole sum at every position.

#include "effects/Extended.h"
#include "effects/MixCorrections.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

using effects::TMixForm;

// Calls Check(a, b, q, lower) for every pair whose mix is whole at the
// position, lower saying whether the extended mix falls short of q.
template <typename Check>
void ForEveryWholeSum(int p, Check check)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const int x = a * p + b * (100 - p);
            if (x % 100 != 0)
                continue;
            const auto ua = static_cast<std::uint8_t>(a), ub = static_cast<std::uint8_t>(b);
            check(ua, ub, static_cast<std::uint32_t>(x / 100), extended::Mix(ua, ub, p) != x / 100);
        }
}

TEST(MixCorrections, TheRoundingFormHoldsAtEveryPosition)
{
    int lower = 0;
    for (int p = 0; p <= 100; ++p) {
        const effects::TMixRounding& rounding = effects::MixCorrectionsAt(p).Rounding();
        int wrong = 0;
        ForEveryWholeSum(p, [&](std::uint8_t a, std::uint8_t b, std::uint32_t q, bool expected) {
            lower += expected;
            wrong += q > 0 && rounding.Lower(a, b, q) != expected;
        });
        ASSERT_EQ(wrong, 0) << "position " << p;
    }
    EXPECT_EQ(lower, 61288);
}

TEST(MixCorrections, EachPositionKeepsTheFormItsKernelsApply)
{
    int diagonals = 0, rounding = 0;
    for (int p = 0; p <= 100; ++p) {
        const effects::TMixCorrections& corrections = effects::MixCorrectionsAt(p);
        ASSERT_EQ(corrections.Form() == TMixForm::None, !corrections.Any()) << "position " << p;
        diagonals += corrections.Form() == TMixForm::Diagonals;
        rounding += corrections.Form() == TMixForm::Rounding;
        if (corrections.Form() != TMixForm::Diagonals)
            continue;
        // Over every pair, whole or not: the sets need no other test.
        int wrong = 0;
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                const auto ua = static_cast<std::uint8_t>(a), ub = static_cast<std::uint8_t>(b);
                const int x = a * p + b * (100 - p);
                wrong += corrections.Diagonals().Lower(ua, ub) != (extended::Mix(ua, ub, p) != x / 100);
            }
        ASSERT_EQ(wrong, 0) << "position " << p;
    }
    // Both forms are in use, so the kernels' tests reach both.
    EXPECT_GT(diagonals, 0);
    EXPECT_GT(rounding, 0);
}

} // namespace
} // namespace vell
