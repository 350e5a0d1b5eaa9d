/*
 * Checks Blur, which averages each inner pixel of Work with its four neighbours in place, taking
 * some of the five values from Landscape and the others from Work. Pixels already rewritten are
 * read again further on, so the results depend on the order of the pass. Small pictures are held
 * against listed values and larger ones against ReferenceBlur, byte for byte. The BlurPath tests
 * run once for each kernel set, and one of them varies the thread count too.
 */
#include "support/KernelSetTest.h"
#include "support/Pictures.h"
#include "support/ThreadCount.h"
#include "support/ReferenceBlur.h"

#include "effects/Blur.h"

#include <gtest/gtest.h>

namespace vell::test {
namespace {

struct TExpected {
    std::int32_t X, Y;
    TPixel24 Pixel; // blue, green, red
};

void ExpectPixels(const TRastrum& work, const std::vector<TExpected>& expected, const char* name)
{
    for (const TExpected& e : expected)
        EXPECT_EQ(PixelAt(work, e.X, e.Y), e.Pixel) << name << " at " << e.X << "," << e.Y;
}

using BlurPath = test::KernelSetTest;

// The values fit these sources, summed and divided by 5: blue takes centre and below from
// Landscape, green above and below, red right and below. The rest comes from Work, where the left
// and upper neighbours are already blurred. So blue at 2,1 is 51 / 5 = 10, from its left neighbour
// alone, while green at 1,2 is 255 / 5 = 51, from the white Landscape pixel above.
TEST_P(BlurPath, OneWhitePixelOverTwoClicks)
{
    const auto landscape = MakePicture(4, 4, [](std::int32_t x, std::int32_t y) {
        return x == 1 && y == 1 ? TPixel24{255, 255, 255} : TPixel24{};
    });
    auto work = MakeCopy(*landscape);
    Blur(landscape.get(), work.get());
    ExpectPixels(*work, {{1, 1, {51, 51, 51}}, {2, 1, {10, 10, 10}}, {1, 2, {10, 51, 10}}, {2, 2, {4, 10, 4}}}, "first click");
    // Landscape is still sharp while Work is now blurred, which tells the sources apart: at 1,1
    // blue is (255 + 10) / 5 = 53, green (51 + 10) / 5 = 12 and red 51 / 5 = 10.
    Blur(landscape.get(), work.get());
    ExpectPixels(*work, {{1, 1, {53, 12, 10}}, {2, 1, {10, 4, 4}}, {1, 2, {11, 63, 4}}, {2, 2, {4, 14, 2}}}, "second click");
    for (std::int32_t i = 0; i < 4; ++i)
        for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, 3}, std::pair{0, i}, std::pair{3, i}})
            EXPECT_EQ(PixelAt(*work, x, y), TPixel24{}) << "border " << x << "," << y;
}

TEST_P(BlurPath, TintedWorkOverBlackLandscape)
{
    const TPixel24 tinted{200, 255, 200};
    const auto black4 = MakePicture(4, 4);
    auto work4 = MakeFilled(4, 4, tinted);
    // Landscape adds nothing, so each channel shows its three values from Work: blue at 1,1 is 600
    // / 5 = 120, at 2,1 (120 + 200 + 200) / 5 = 104 and at 2,2 (104 + 104 + 200) / 5 = 81.
    Blur(black4.get(), work4.get());
    ExpectPixels(*work4, {{1, 1, {120, 153, 120}}, {2, 1, {104, 132, 104}}, {1, 2, {104, 153, 104}}, {2, 2, {81, 132, 81}}}, "4 x 4");
    const auto black3 = MakePicture(3, 3);
    auto work3 = MakeFilled(3, 3, tinted);
    Blur(black3.get(), work3.get());
    ExpectPixels(*work3, {{1, 1, {120, 153, 120}}}, "3 x 3");
}

TEST_P(BlurPath, OneColourEverywhereStaysPut)
{
    // Five equal values divide without remainder, as 5 x 77 / 5 = 77, so not even the truncation
    // may shift the colour.
    const auto landscape = MakeFilled(17, 6, {9, 200, 77});
    auto work = MakeFilled(17, 6, {9, 200, 77});
    Blur(landscape.get(), work.get());
    EXPECT_EQ(Pixels(*work), Pixels(*landscape));
}

TEST_P(BlurPath, PicturesWithoutInnerPixelsStayAsTheyWere)
{
    // With a side below 3 no pixel has all four neighbours, so nothing may be written.
    for (const auto& [w, h] : {std::pair{2, 9}, std::pair{9, 2}, std::pair{1, 1}, std::pair{0, 0}, std::pair{0, 5}}) {
        const auto landscape = MakeRandom(w, h, 1);
        auto work = MakeRandom(w, h, 2);
        const auto before = StoreBytes(*work);
        Blur(landscape.get(), work.get());
        EXPECT_EQ(StoreBytes(*work), before) << w << " x " << h;
    }
    auto work = MakeRandom(5, 5, 3);
    const auto before = StoreBytes(*work);
    Blur(nullptr, work.get());
    Blur(work.get(), nullptr);
    EXPECT_EQ(StoreBytes(*work), before);
}

// Random pictures of odd widths, several clicks in a row, against the pass
// as defined: every inner pixel as computed, border and fill bytes untouched.
// The tallest holds several groups of rows, the last one short.
TEST_P(BlurPath, MatchesThePassAsDefinedOnRandomPictures)
{
    for (const auto& [w, h] : {std::pair{3, 3}, std::pair{4, 7}, std::pair{17, 5}, std::pair{33, 9}, std::pair{101, 13},
                               std::pair{259, 6}, std::pair{520, 5}, std::pair{300, 75}}) {
        const auto landscape = MakeRandom(w, h, static_cast<std::uint32_t>(w));
        auto work = MakeRandom(w, h, static_cast<std::uint32_t>(h));
        auto expected = MakeCopy(*work);
        for (int click = 0; click < 3; ++click) {
            Blur(landscape.get(), work.get());
            ReferenceBlur(*landscape, *expected);
            // Each click starts from the last one's output, so a mismatch ends the test instead of
            // repeating through later clicks.
            ASSERT_EQ(StoreBytes(*work), StoreBytes(*expected)) << w << " x " << h << " click " << click;
        }
    }
}

// Large enough for eight parts; the last stretch of a row, the last band
// of groups and the last group of rows are all short.
TEST_P(BlurPath, EveryThreadCountGivesThePassAsDefined)
{
    constexpr std::int32_t w = 1201, h = 1203;
    const auto landscape = MakeRandom(w, h, 21);
    const auto start = MakeRandom(w, h, 22);
    auto expected = MakeCopy(*start);
    ReferenceBlur(*landscape, *expected);
    const test::TThreadCountScope keepCount;
    for (const std::int32_t threads : {1, 2, 3, 4, 8}) {
        threads::SetCount(threads);
        // Blur overwrites Work, so each thread count needs a fresh copy of the same start.
        auto work = MakeCopy(*start);
        Blur(landscape.get(), work.get());
        EXPECT_EQ(StoreBytes(*work), StoreBytes(*expected)) << threads << " threads";
    }
}

TEST(BlurDivision, DropsTheRemainder)
{
    // 663 = 132 x 5 + 3: centre 255, right 255, left 153 and the rest 0 in green.
    const auto landscape = MakePicture(3, 3);
    auto work = MakePicture(3, 3);
    // This is a border pixel: the pass reads it as the left neighbour but does not rewrite it.
    // Rounding 132.6 to nearest would give 133.
    work->WritePixel(0, 1, {0, 153, 0});
    work->WritePixel(1, 1, {0, 255, 0});
    work->WritePixel(2, 1, {0, 255, 0});
    Blur(landscape.get(), work.get());
    EXPECT_EQ(PixelAt(*work, 1, 1).Green, 132);
}

INSTANTIATE_TEST_SUITE_P(Kernels, BlurPath, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell::test
