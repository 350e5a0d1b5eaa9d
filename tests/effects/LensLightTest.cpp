/*
 * Checks LensLight, which brightens a lens-sized patch of Work by the lens's values, at a place
 * drawn from the shared RandSeed. The rule is tried on every pair of values, then the placement,
 * odd lens sizes and absent pictures. The fixture resets the seed before each test, because both
 * the patch's position and the checks on the number of draws depend on it.
 */
#include "support/ExtendedForms.h"
#include "support/Pictures.h"

#include "effects/LensLight.h"
#include "effects/Random.h"

#include <gtest/gtest.h>

namespace vell::test {
namespace {

// Pictures of 1 x 1 leave the patch only one place, so the draws cannot affect the result. All
// three channels are equal, and blue stands for them.
std::uint8_t LightOnce(std::uint8_t d, std::uint8_t l)
{
    auto work = MakeFilled(1, 1, {d, d, d});
    const auto lens = MakeFilled(1, 1, {l, l, l});
    LensLight(work.get(), lens.get(), work.get());
    return PixelAt(*work, 0, 0).Blue;
}

class LensLightTest : public ::testing::Test {
protected:
    void SetUp() override { RandSeed = 0; }
};

TEST_F(LensLightTest, RuleEqualsWholeNumberAndExtendedFormsForEveryPair)
{
    // A 256 x 256 lens over a Work of the same size puts l = X over d = Y.
    auto work = MakePicture(256, 256, [](std::int32_t, std::int32_t y) {
        const auto d = static_cast<std::uint8_t>(y);
        return TPixel24{d, d, d};
    });
    const auto lens = MakePicture(256, 256, [](std::int32_t x, std::int32_t) {
        const auto l = static_cast<std::uint8_t>(x);
        return TPixel24{l, l, l};
    });
    const auto landscape = MakePicture(256, 256);
    // Lens and Landscape have equal sizes, so the patch can only start at 0,0 and each lens pixel
    // meets the Work pixel with its own coordinates.
    LensLight(landscape.get(), lens.get(), work.get());
    for (int d = 0; d < 256; ++d)
        for (int l = 0; l < 256; ++l) {
            // The light covers l / 255 of the distance left to white, rounded down. For d = 128
            // and l = 128 that is 127 x 128 / 255 = 63, giving 191. The sum cannot pass 255, so no
            // clamp is needed.
            const int expected = d + (255 - d) * l / 255;
            ASSERT_EQ(extended::Light(static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(l)), expected);
            ASSERT_EQ(PixelAt(*work, l, d), (TPixel24{static_cast<std::uint8_t>(expected), static_cast<std::uint8_t>(expected),
                                                      static_cast<std::uint8_t>(expected)}));
        }
}

TEST_F(LensLightTest, WorkedValues)
{
    struct Case {
        std::uint8_t D, L, Expected;
    };
    for (const Case c : {Case{0, 128, 128}, Case{128, 128, 191}, Case{200, 128, 227}, Case{100, 0, 100}, Case{0, 1, 1},
                         Case{128, 1, 128}, Case{254, 255, 255}})
        EXPECT_EQ(LightOnce(c.D, c.L), c.Expected) << int{c.D} << " under " << int{c.L};
}

// From 253 the step is 2 x 128 / 255 = 1, but from 254 it is 128 / 255 = 0, so half light never
// reaches white.
TEST_F(LensLightTest, RepeatedLightAtHalfStopsAt254)
{
    std::vector<int> values;
    std::uint8_t d = 128;
    for (int i = 0; i < 9; ++i)
        values.push_back(d = LightOnce(d, 128));
    EXPECT_EQ(values, (std::vector<int>{191, 223, 239, 247, 251, 253, 254, 254, 254}));
}

TEST_F(LensLightTest, ChannelsFollowTheirOwnLensChannel)
{
    auto work = MakeFilled(2, 1, {10, 20, 30});
    const auto lens = MakePicture(2, 1, [](std::int32_t x, std::int32_t) { return x == 0 ? TPixel24{255, 0, 0} : TPixel24{}; });
    LensLight(work.get(), lens.get(), work.get());
    EXPECT_EQ(PixelAt(*work, 0, 0), (TPixel24{255, 20, 30}));
    EXPECT_EQ(PixelAt(*work, 1, 0), (TPixel24{10, 20, 30}));
    const auto white = MakeFilled(2, 1, {255, 255, 255});
    // A lens value of 255 adds the whole distance, 255 - d, so white results whatever was there.
    LensLight(work.get(), white.get(), work.get());
    EXPECT_EQ(Pixels(*work), Pixels(*white));
}

TEST_F(LensLightTest, FirstClickAfterStartUpLightsOnlyThePatch)
{
    const std::int32_t width = 40, height = 30;
    const auto landscape = MakeRandom(width, height, 1);
    auto work = MakeFilled(width, height, {0, 0, 0});
    const auto lens = MakeFilled(7, 5, {255, 255, 255});
    LensLight(landscape.get(), lens.get(), work.get());
    // Repeats the second draw. The seed goes from 0 to 1 and then to 134775814, and a draw is the
    // upper half of seed x range, hence the 64-bit product. Here 134775814 x 25 stays below 2^32,
    // so the row is 0; the first draw, from seed 1, gives column 0.
    const std::int32_t ry = static_cast<std::int32_t>((std::uint64_t{134775814} * (height - 5)) >> 32);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const bool inPatch = x < 7 && y >= ry && y < ry + 5;
            ASSERT_EQ(PixelAt(*work, x, y).Green, inPatch ? 255 : 0) << x << "," << y;
        }
    // The same seed makes the same picture again, which shows that Landscape was not written to.
    EXPECT_EQ(Pixels(*landscape), Pixels(*MakeRandom(width, height, 1)));
}

// The range of a draw is the difference in size and its end is excluded. Columns start at 0 to 6,
// so a lens 5 wide reaches column 10 at most; rows start at 0 to 4 and reach row 7. The seed runs
// on between clicks, so the patch moves about.
TEST_F(LensLightTest, NarrowerLensNeverReachesTheLastColumnOrRow)
{
    const auto landscape = MakePicture(12, 9);
    auto work = MakePicture(12, 9);
    const auto lens = MakeFilled(5, 4, {255, 255, 255});
    for (int click = 0; click < 200; ++click)
        LensLight(landscape.get(), lens.get(), work.get());
    for (std::int32_t y = 0; y < 9; ++y)
        EXPECT_EQ(PixelAt(*work, 11, y), TPixel24{});
    for (std::int32_t x = 0; x < 12; ++x)
        EXPECT_EQ(PixelAt(*work, x, 8), TPixel24{});
}

// Sizes the click does not expect still take two draws, and light at most
// what lies inside Work.
TEST_F(LensLightTest, LensSizesAgainstTheLandscape)
{
    struct Case {
        const char* Name;
        std::int32_t LensWidth, LensHeight;
        int Lit; // Work pixels turned white, Work being 6 x 4
    };
    // Lit is the overlap with Work: a 9 x 2 lens is cut to 6 x 2 = 12 pixels, and a 2 x 7 one to 2
    // x 4 = 8.
    const Case cases[] = {
        {"equal sizes", 6, 4, 24},
        {"width 0", 0, 3, 0},
        {"height 0", 3, 0, 0},
        {"wider", 9, 2, 12},
        {"taller", 2, 7, 8},
        {"larger both ways", 10, 10, 24},
    };
    for (const Case& c : cases) {
        // The previous case has moved the seed on, and the check below expects a start from 0.
        RandSeed = 0;
        const auto landscape = MakePicture(6, 4);
        auto work = MakePicture(6, 4);
        const auto lens = MakeFilled(c.LensWidth, c.LensHeight, {255, 255, 255});
        LensLight(landscape.get(), lens.get(), work.get());
        int lit = 0;
        for (const TPixel24 p : Pixels(*work))
            lit += p == TPixel24{255, 255, 255};
        EXPECT_EQ(lit, c.Lit) << c.Name;
        // This is the seed after exactly two draws from 0. An empty or oversized lens must use
        // them too, or later draws would shift.
        EXPECT_EQ(RandSeed, 134775814u) << c.Name;
    }
}

TEST_F(LensLightTest, AbsentPicturesTakeNoDrawsAndChangeNothing)
{
    auto work = MakeRandom(4, 4, 1);
    const auto before = StoreBytes(*work);
    LensLight(nullptr, work.get(), work.get());
    LensLight(work.get(), nullptr, work.get());
    LensLight(work.get(), work.get(), nullptr);
    EXPECT_EQ(StoreBytes(*work), before);
    // An untouched seed shows that the call returns before its first draw.
    EXPECT_EQ(RandSeed, 0u);
}

} // namespace
} // namespace vell::test
