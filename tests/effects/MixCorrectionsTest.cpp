// The compact forms of the blend's corrections against the extended-precision
// definition, over every whole sum at every position.

#include "support/ExtendedForms.h"

#include "effects/mix/MixCorrections.h"
#include "effects/TintFade.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The sets the vector tint looks up, held against the definition for each
// channel of the tint colour, so that a change of colour reaches them.
TEST(MixCorrections, TheTintSetsHoldTheValuesLoweredWithEachChannelOfTheColour)
{
    struct Channel {
        const char* Name;
        std::uint8_t Value;
    };
    for (const Channel c : {Channel{"blue", tint::Colour.Blue}, Channel{"green", tint::Colour.Green},
                            Channel{"red", tint::Colour.Red}}) {
        const auto found = std::find(tint::ChannelValues.begin(), tint::ChannelValues.end(), c.Value);
        ASSERT_NE(found, tint::ChannelValues.end()) << c.Name;
        const auto k = static_cast<std::size_t>(found - tint::ChannelValues.begin());
        for (int p = 0; p <= 100; ++p) {
            const effects::TTintCorrections& corrections = effects::TintCorrectionsAt(p);
            int wrong = 0;
            for (int a = 0; a < 256; ++a) {
                const int q = (a * p + c.Value * (100 - p)) / 100;
                const bool lower = extended::Mix(static_cast<std::uint8_t>(a), c.Value, p) != q;
                const bool held = ((corrections.Lower[k][static_cast<std::size_t>(a >> 3)] >> (a & 7)) & 1) != 0;
                wrong += held != lower;
                ASSERT_TRUE(!lower || corrections.Any) << c.Name << " at position " << p;
            }
            ASSERT_EQ(wrong, 0) << c.Name << " at position " << p;
        }
    }
}

} // namespace
} // namespace vell
