// The slider effects' channel arithmetic against its extended-precision
// definition, over every combination of channel values and positions.

#include "support/ExtendedForms.h"
#include "support/KernelSetTest.h"
#include "support/Pictures.h"

#include "effects/Kernels.h"
#include "effects/LeafBlend.h"
#include "effects/mix/MixCorrections.h"
#include "effects/TintFade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vell::test {
namespace {

using extended::Mix;

// The whole-number form of the mix, with p as the percentage of a. The sum is never negative and
// is at most 25500, so the division rounds down. For a = 100, b = 200, p = 20 it gives 18000 / 100
// = 180, where Mix gives 179.
int Quotient(int a, int b, int p)
{
    return (a * p + b * (100 - p)) / 100;
}

// Rounding in the extended form can leave a result that should be whole just under it, and
// truncation then loses a full unit. A sum that is not a multiple of 100 lies at least 0.01 above
// the whole number, too far for that error to matter. The exact count, out of 101 x 65536
// combinations, pins the rounding itself, so a mix that merely came close would fail.
TEST(ExtendedMix, FallsShortOfTheQuotientOnlyWhereTheSumIsWhole)
{
    int below = 0, above = 0, belowNotWhole = 0;
    for (int p = 0; p <= 100; ++p)
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                const int v = Mix(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), p);
                const int q = Quotient(a, b, p);
                below += v == q - 1;
                above += v > q;
                belowNotWhole += v < q && (a * p + b * (100 - p)) % 100 != 0;
                // With the count of results above the quotient at 0, this leaves only q and q - 1
                // as possible results.
                ASSERT_GE(v, q - 1);
            }
    EXPECT_EQ(below, 61288);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(belowNotWhole, 0);
}

// Here b is held at 200 or 255, so each count is out of 101 x 256 = 25856 combinations.
TEST(ExtendedMix, TintValuesFallShortAsOften)
{
    struct Case {
        int Tint;
        int Below;
    };
    for (const Case c : {Case{200, 286}, Case{255, 347}}) {
        int below = 0, above = 0;
        for (int p = 0; p <= 100; ++p)
            for (int a = 0; a < 256; ++a) {
                const int v = Mix(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(c.Tint), p);
                below += v < Quotient(a, c.Tint, p);
                above += v > Quotient(a, c.Tint, p);
            }
        EXPECT_EQ(below, c.Below) << "tint " << c.Tint;
        EXPECT_EQ(above, 0) << "tint " << c.Tint;
    }
}

// Two causes of a lower value are mixed here. 255 at 50 per cent is 127.5 and merely loses its
// fraction, while 100 at 99 per cent is exactly 99 and still comes out as 98. A whole sum need not
// drop: 200 at 50 gives 100.
TEST(ExtendedMix, WorkedValues)
{
    struct Case {
        const char* Name;
        int A, B, P, Expected;
    };
    const Case cases[] = {
        {"half of white and black truncates", 255, 0, 50, 127},
        {"one and one at 1 per cent", 1, 1, 1, 0},
        {"landscape 100 at 1 per cent", 0, 100, 1, 98},
        {"leaves 100 at 99 per cent", 100, 0, 99, 98},
        {"tint red 100 at 20 per cent", 100, 200, 20, 179},
        {"black toward green at 50", 0, 255, 50, 127},
        {"black toward red at 50", 0, 200, 50, 100},
        {"white stays at 2 per cent", 255, 255, 2, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mix(static_cast<std::uint8_t>(c.A), static_cast<std::uint8_t>(c.B), c.P), c.Expected) << c.Name;
}

// Mixing a value with itself should return it, yet the two rounded shares may add up to just less.
// So white over white gives 254 at position 1 and 255 at position 2. Both lists are symmetric
// about 50: where p is listed, 100 - p is too, since equal values only swap their weights.
TEST(ExtendedMix, EqualValuesDropByOneAtListedPositions)
{
    struct Case {
        int Value;
        std::vector<int> Positions;
    };
    const Case cases[] = {
        {255, {1, 3, 4, 8, 9, 14, 15, 18, 20, 23, 29, 33, 40, 43, 48, 52, 57, 60, 67, 71, 77, 80, 82, 85, 86, 91, 92, 96, 97, 99}},
        {200, {1, 2, 8, 14, 20, 27, 33, 40, 46, 54, 60, 67, 73, 80, 86, 92, 98, 99}},
    };
    for (const Case& c : cases) {
        std::vector<int> lower;
        for (int p = 0; p <= 100; ++p) {
            const int v = Mix(static_cast<std::uint8_t>(c.Value), static_cast<std::uint8_t>(c.Value), p);
            if (v != c.Value) {
                EXPECT_EQ(v, c.Value - 1);
                lower.push_back(p);
            }
        }
        // Positions are visited in ascending order, so the lists must be ascending as well.
        EXPECT_EQ(lower, c.Positions) << "value " << c.Value;
    }
}

using MixPath = test::KernelSetTest;

// Leafs holds a = X and Landscape b = Y in every channel, so one blend per
// position covers every pair.
TEST_P(MixPath, BlendEqualsTheExtendedMixForEveryPairAndPosition)
{
    const auto leafs = MakePicture(256, 256, [](std::int32_t x, std::int32_t) {
        const auto v = static_cast<std::uint8_t>(x);
        return TPixel24{v, v, v};
    });
    // Down any column each channel still passes through all 256 values. At x = 3, y = 10 the pixel
    // is blue 10, green 245, red 11.
    const auto landscape = MakePicture(256, 256, [](std::int32_t x, std::int32_t y) {
        // Each channel sees every b; the channels differ so that a mix-up shows.
        return TPixel24{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(255 - y),
                        static_cast<std::uint8_t>(y ^ (x & 1))};
    });
    auto work = MakePicture(256, 256);
    for (int p = 0; p <= 100; ++p) {
        LeafBlend(leafs.get(), landscape.get(), work.get(), p);
        // Mismatches are counted and asserted once per position, as there are 196608 channel
        // values to compare in each.
        int wrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const TPixel24 a = PixelAt(*leafs, x, y), b = PixelAt(*landscape, x, y), v = PixelAt(*work, x, y);
                wrong += v.Blue != Mix(a.Blue, b.Blue, p);
                wrong += v.Green != Mix(a.Green, b.Green, p);
                wrong += v.Red != Mix(a.Red, b.Red, p);
            }
        ASSERT_EQ(wrong, 0) << "position " << p;
    }
}

TEST_P(MixPath, TintEqualsTheExtendedMixForEveryValueAndPosition)
{
    // The tint is one fixed colour, so a single row holding every a is enough.
    const auto landscape = MakePicture(256, 1, [](std::int32_t x, std::int32_t) {
        const auto v = static_cast<std::uint8_t>(x);
        return TPixel24{v, v, v};
    });
    auto work = MakePicture(256, 1);
    for (int p = 0; p <= 100; ++p) {
        TintFade(landscape.get(), work.get(), p);
        for (int x = 0; x < 256; ++x) {
            const auto a = static_cast<std::uint8_t>(x);
            const TPixel24 expected{Mix(a, tint::Colour.Blue, p), Mix(a, tint::Colour.Green, p), Mix(a, tint::Colour.Red, p)};
            ASSERT_EQ(PixelAt(*work, x, 0), expected) << "position " << p << " value " << x;
        }
    }
}

// Odd lengths and offsets reach every tail of the vector loops, and the
// output's offsets every head that streamed rows store before they are
// aligned; the tint row is the tint colour's pixels, as the tint passes it.
// The same rows computed in place give the same bytes.
TEST_P(MixPath, RowsOfAnyLengthMatchThePortableKernels)
{
    // Must hold the largest offset plus the longest row: 63 + 998 = 1061 bytes of output, and 1 +
    // 998 of input. The bytes left over take part in the comparison.
    constexpr std::size_t size = 1100;
    std::mt19937 engine(7);
    // The two output buffers start equal and are never cleared between cases. Each case compares
    // them whole, so a byte stored before the offset or past the length shows up as well as a
    // wrong result.
    std::vector<std::uint8_t> a(size), b(size), tint(size), fast(size), portable(size);
    for (auto& v : a)
        v = static_cast<std::uint8_t>(engine());
    for (auto& v : b)
        v = static_cast<std::uint8_t>(engine());
    // Rows are counted in bytes, not pixels, so many of the lengths below end inside a pixel; the
    // tint pattern itself starts on a pixel boundary.
    for (std::size_t i = 0; i < tint.size(); ++i)
        tint[i] = tint::PixelBytes[i % 3];
    const effects::TKernels& reference = *effects::AvailableKernels().front();
    const effects::TKernels& tested = effects::ActiveKernels();
    // Against the portable kernel's bytes at Offset.
    const auto inPlace = [&](auto row, const std::uint8_t* other, std::size_t length, std::size_t offset,
                             const auto& corrections) {
        // Starts at the same byte of a as the separate-output call, so both runs see the same
        // input.
        std::vector<std::uint8_t> bytes(a.begin() + 1, a.end());
        row(bytes.data(), other, bytes.data(), length, corrections);
        tested.EndStreamedRows();
        return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length),
                          portable.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    // Positions of each form of the blend's corrections, and of the tint's
    // lines alone (1, 20, 41), with exceptions of blue and red only (46, 86),
    // of green only (48, 54, 99), of every channel (98) and the most (85).
    for (const effects::TStores stores : {effects::TStores::Cached, effects::TStores::Streamed})
        for (const int p : {1, 2, 4, 20, 33, 41, 46, 48, 50, 54, 85, 86, 98, 99})
            for (const std::size_t length :
                 {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 95u, 128u, 130u, 191u, 192u, 193u, 998u})
                for (const std::size_t offset : {0u, 5u, 63u}) {
                    const auto& corrections = effects::MixCorrectionsAt(p);
                    const auto at = " position " + std::to_string(p) + " length " + std::to_string(length) +
                                    " offset " + std::to_string(offset) +
                                    (stores == effects::TStores::Streamed ? ", streamed" : ", cached");
                    tested.Blend.For(stores)(a.data() + 1, b.data(), fast.data() + offset, length, corrections);
                    // Ends the streamed stores before the buffer is read back; the call is made
                    // for cached rows too, so both forms take one path.
                    tested.EndStreamedRows();
                    // The reference uses its plain Row for both kinds of store, since the choice
                    // of store must not alter the bytes.
                    reference.Blend.Row(a.data() + 1, b.data(), portable.data() + offset, length, corrections);
                    ASSERT_EQ(fast, portable) << "blend," << at;
                    ASSERT_TRUE(inPlace(tested.Blend.For(stores), b.data(), length, offset, corrections))
                        << "blend in place," << at;
                    const auto& tintCorrections = effects::TintCorrectionsAt(p);
                    // Writes over the blend's output in the same range, which is why the blend's
                    // comparisons, in place included, come first.
                    tested.Tint.For(stores)(a.data() + 1, tint.data(), fast.data() + offset, length, tintCorrections);
                    tested.EndStreamedRows();
                    reference.Tint.Row(a.data() + 1, tint.data(), portable.data() + offset, length, tintCorrections);
                    ASSERT_EQ(fast, portable) << "tint," << at;
                    ASSERT_TRUE(inPlace(tested.Tint.For(stores), tint.data(), length, offset, tintCorrections))
                        << "tint in place," << at;
                }
}

// Runs each MixPath test once per held kernel set; the ExtendedMix tests call no kernel and run
// once.
INSTANTIATE_TEST_SUITE_P(Kernels, MixPath, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell::test
