// The compact forms of the blend's and the tint's corrections against the
// extended-precision definition, over every whole sum at every position.

#include "support/ExtendedForms.h"

#include "effects/mix/MixCorrections.h"
#include "effects/TintFade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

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

// The lines the vector tint applies, held against the definition for each
// channel of the tint colour, so that a change of colour reaches them; and
// the lanes of a period, each byte's line being its channel's.
TEST(MixCorrections, TheTintLinesGiveTheMixOfEachChannelOfTheColour)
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
            // Every position fits, so no row falls back to the portable kernel.
            ASSERT_TRUE(corrections.Fits) << "position " << p;
            const effects::TTintLine& line = corrections.Lines[k];
            const auto exceptions = std::span(line.Exceptions).first(static_cast<std::size_t>(line.ExceptionCount));
            int wrong = 0;
            for (int a = 0; a < 256; ++a) {
                const int onLine = line.At(static_cast<std::uint8_t>(a));
                const int excepted = std::count(exceptions.begin(), exceptions.end(), a);
                wrong += onLine - excepted != extended::Mix(static_cast<std::uint8_t>(a), c.Value, p);
            }
            ASSERT_EQ(wrong, 0) << c.Name << " at position " << p;
        }
    }
    for (const int p : {1, 46, 85}) {
        const effects::TTintCorrections& corrections = effects::TintCorrectionsAt(p);
        for (std::size_t i = 0; i < effects::TTintCorrections::Period; ++i) {
            const auto k = static_cast<std::size_t>(
                std::find(tint::ChannelValues.begin(), tint::ChannelValues.end(), tint::PixelBytes[i % 3]) -
                tint::ChannelValues.begin());
            const effects::TTintLine& line = corrections.Lines[k];
            const auto& slopes = i % 2 == 0 ? corrections.EvenSlope : corrections.OddSlope;
            const auto& offsets = i % 2 == 0 ? corrections.EvenOffset : corrections.OddOffset;
            ASSERT_EQ(slopes[i / 2], line.Slope) << "position " << p << " byte " << i;
            ASSERT_EQ(offsets[i / 2], line.Offset) << "position " << p << " byte " << i;
            ASSERT_EQ(corrections.Excepted[i] != 0, line.ExceptionCount > 0) << "position " << p << " byte " << i;
            for (int e = 0; e < corrections.ExceptionCount && line.ExceptionCount > 0; ++e)
                ASSERT_EQ(corrections.Exception[static_cast<std::size_t>(e)][i],
                          line.Exceptions[static_cast<std::size_t>(std::min(e, line.ExceptionCount - 1))])
                    << "position " << p << " byte " << i;
        }
    }
}

} // namespace
} // namespace vell
