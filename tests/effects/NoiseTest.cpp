/*
 * Runs one noise tick on small pictures and compares the pixels written, their order and the final
 * RandSeed with a replay made by calling Random directly. RandSeed is shared global state, so the
 * fixture zeroes it before each of its tests, and a test resets it again before a replay.
 * StateAfter gives the state expected after a number of draws, which pins how many draws a pass
 * takes even where it writes nothing.
 */
#include "support/Pictures.h"
#include "support/WatchedNoise.h"

#include "effects/LensLight.h"
#include "effects/Noise.h"
#include "effects/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace vell::test {
namespace {

class NoiseTest : public ::testing::Test {
protected:
    // Without this reset a test would start from whatever state the previous one left, and the
    // fixed draw counts below would not match.
    void SetUp() override { RandSeed = 0; }
};

// Steps the generator's recurrence from state 0 without calling Random, so a fault in Random
// cannot hide in the expected value.
std::uint32_t StateAfter(int draws)
{
    std::uint32_t state = 0;
    // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on: 0 becomes 1, then
    // 134775814.
    for (int i = 0; i < draws; ++i)
        state = state * 134775813u + 1u;
    return state;
}

TEST(RandomSequence, StartsAtZeroAndAdvancesOnEveryCall)
{
    RandSeed = 0;
    EXPECT_EQ(Random(1000), 0);
    EXPECT_EQ(RandSeed, 1u);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(RandSeed, 134775814u);
    // The result is the high half of state times range, so a range of 256 leaves the top 8 bits of
    // the state.
    EXPECT_EQ(Random(256), static_cast<std::int32_t>(StateAfter(3) >> 24));
}

// Replays a tick through Random itself, the way the draws are defined.
std::vector<std::array<std::int32_t, 5>> DrawsOfOneTick(std::int32_t width, std::int32_t height)
{
    std::vector<std::array<std::int32_t, 5>> draws;
    for (int i = 0; i < noise::PixelsPerTick; ++i) {
        // Declarators are initialised left to right, which fixes the order as x, y, blue, red,
        // green; another order gives other pixels from the same seed.
        const std::int32_t x = Random(width), y = Random(height);
        const std::int32_t blue = Random(256), red = Random(256), green = Random(256);
        draws.push_back({x, y, blue, red, green});
    }
    return draws;
}

TEST_F(NoiseTest, FirstTickAfterStartUp)
{
    const std::int32_t width = 64, height = 48;
    const auto landscape = MakePicture(width, height);
    auto work = MakePicture(width, height);
    const std::vector<TPixelAt> written = WatchedNoise(landscape.get(), work.get());
    EXPECT_EQ(RandSeed, StateAfter(50005));

    RandSeed = 0;
    const auto draws = DrawsOfOneTick(width, height);
    // It says which pixels it wrote: every draw, in order.
    ASSERT_EQ(written.size(), draws.size());
    for (std::size_t i = 0; i < draws.size(); ++i)
        ASSERT_EQ((std::array{written[i].X, written[i].Y}), (std::array{draws[i][0], draws[i][1]})) << "draw " << i;
    EXPECT_EQ(draws[0][0], 0);
    // The second state, 134775814, times 48 is 6469239072; its high 32 bits are 1, so the first
    // pixel lands in row 1.
    EXPECT_EQ(draws[0][1], static_cast<std::int32_t>((std::uint64_t{134775814} * height) >> 32));
    EXPECT_EQ((std::array{draws[0][2], draws[0][3], draws[0][4]}), (std::array{220, 51, 69}));
    EXPECT_EQ((std::array{draws[1][2], draws[1][3], draws[1][4]}), (std::array{41, 95, 108}));

    // The last write to a position wins.
    std::vector<TPixel24> expected(static_cast<std::size_t>(width * height));
    std::set<std::size_t> touched;
    for (const auto& d : draws) {
        const auto at = static_cast<std::size_t>(d[1] * width + d[0]);
        // Green is drawn last but stored in the middle, hence index 4 before index 3.
        expected[at] = {static_cast<std::uint8_t>(d[2]), static_cast<std::uint8_t>(d[4]), static_cast<std::uint8_t>(d[3])};
        touched.insert(at);
    }
    // Proves that some positions were drawn twice, so that the comparison below really tests which
    // write wins.
    ASSERT_LT(touched.size(), draws.size());
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(PixelAt(*work, x, y), expected[static_cast<std::size_t>(y * width + x)]) << x << "," << y;
}

TEST_F(NoiseTest, LightBetweenTicksMovesTheSequenceOnByTwo)
{
    const auto landscape = MakePicture(30, 20);
    const auto lens = MakePicture(3, 3);
    auto work = MakePicture(30, 20);
    Noise(landscape.get(), work.get());
    LensLight(landscape.get(), lens.get(), work.get());
    // One tick takes 50005 draws and the light takes 2; the second tick brings the count to
    // 100012.
    EXPECT_EQ(RandSeed, StateAfter(50007));
    Noise(landscape.get(), work.get());
    EXPECT_EQ(RandSeed, StateAfter(100012));
}

TEST_F(NoiseTest, EmptyWorkTakesTheDrawsAndWritesNothing)
{
    const auto landscape = MakePicture(30, 20);
    auto empty = std::make_unique<TRastrum>();
    EXPECT_TRUE(WatchedNoise(landscape.get(), empty.get()).empty());
    EXPECT_EQ(RandSeed, StateAfter(50005));

    // A Work smaller than Landscape only takes the pixels that fall inside
    // it, and lists those alone.
    RandSeed = 0;
    std::vector<std::array<std::int32_t, 2>> inside;
    for (const auto& d : DrawsOfOneTick(30, 20))
        if (d[0] < 5 && d[1] < 4)
            inside.push_back({d[0], d[1]});
    RandSeed = 0;
    auto small = MakePicture(5, 4);
    // Byte 15 follows the 5 pixels of 3 bytes each, so it is the row's fill byte and must survive
    // the tick.
    for (std::int32_t y = 0; y < 4; ++y)
        small->Row(y)[15] = 0x5A;
    std::vector<std::array<std::int32_t, 2>> listed;
    for (const TPixelAt& pixel : WatchedNoise(landscape.get(), small.get()))
        listed.push_back({pixel.X, pixel.Y});
    EXPECT_EQ(listed, inside);
    for (std::int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(small->Row(y)[15], 0x5A);

    // An empty Landscape draws position 0 every time: nothing is written.
    RandSeed = 0;
    auto work = MakePicture(3, 3);
    Noise(empty.get(), work.get());
    EXPECT_EQ(StoreBytes(*work), StoreBytes(*MakePicture(3, 3)));
    EXPECT_EQ(RandSeed, StateAfter(50005));

    // With either picture null the tick returns before its first draw, unlike with an empty one,
    // which still uses up all 50005.
    RandSeed = 0;
    Noise(nullptr, small.get());
    Noise(landscape.get(), nullptr);
    EXPECT_EQ(RandSeed, 0u);
}

} // namespace
} // namespace vell::test
