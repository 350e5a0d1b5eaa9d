// Picture-level behaviour of the leaf blend and the tint fade.

#include "support/KernelSetTest.h"
#include "support/Pictures.h"
#include "support/ThreadCount.h"

#include "effects/Blur.h"
#include "effects/LeafBlend.h"
#include "effects/Stores.h"
#include "effects/TintFade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>


namespace vell::test {
namespace {

using SliderEffects = test::KernelSetTest;

// The position is the share of the first picture in per cent: 0 leaves the second picture or the
// tint colour alone, 100 the first picture alone. The three random pictures have different seeds,
// so a pass that left the work picture untouched would show.
TEST_P(SliderEffects, EndPositionsCopyOnePictureByteForByte)
{
    const auto leafs = MakeRandom(13, 7, 1);
    const auto landscape = MakeRandom(13, 7, 2);
    auto work = MakeRandom(13, 7, 3);
    LeafBlend(leafs.get(), landscape.get(), work.get(), 0);
    EXPECT_EQ(Pixels(*work), Pixels(*landscape));
    LeafBlend(leafs.get(), landscape.get(), work.get(), 100);
    EXPECT_EQ(Pixels(*work), Pixels(*leafs));
    TintFade(landscape.get(), work.get(), 100);
    EXPECT_EQ(Pixels(*work), Pixels(*landscape));
    TintFade(landscape.get(), work.get(), 0);
    EXPECT_EQ(Pixels(*work), Pixels(*MakeFilled(13, 7, tint::Colour)));
}

// The window redraws a picture whose version moved; the passes take their
// rows untold, so each must say so itself.
TEST_P(SliderEffects, EachPassMovesTheWorkPicturesVersion)
{
    const auto leafs = MakeRandom(9, 4, 1);
    const auto landscape = MakeRandom(9, 4, 2);
    auto work = MakeRandom(9, 4, 3);
    struct Case {
        const char* Name;
        std::function<void()> Pass;
    };
    // The lambdas capture the pictures by reference and run in the loop below, while all three are
    // still alive.
    const Case cases[] = {{"blend", [&] { LeafBlend(leafs.get(), landscape.get(), work.get(), 37); }},
                          {"tint", [&] { TintFade(landscape.get(), work.get(), 63); }}};
    for (const Case& c : cases) {
        // Read anew for each case, since both passes write the same work picture and the first has
        // already moved its version.
        const std::uint64_t before = work->Version();
        c.Pass();
        EXPECT_NE(work->Version(), before) << c.Name;
    }
}

TEST_P(SliderEffects, BlendRewritesOnlyTheCommonArea)
{
    struct Case {
        const char* Name;
        std::int32_t LeafsWidth, LeafsHeight;
    };
    // Against the 9 by 6 work picture these give common areas of 5 by 3, 9 by 4 and the whole
    // picture, so the clipping is tried in both directions, in height alone and not at all.
    const Case cases[] = {{"leafs smaller", 5, 3}, {"leafs wider, shorter", 20, 4}, {"leafs larger", 20, 20}};
    for (const Case& c : cases) {
        const auto leafs = MakeFilled(c.LeafsWidth, c.LeafsHeight, {255, 255, 255});
        const auto landscape = MakeFilled(9, 6, {0, 0, 0});
        // Differs from black, from white and from their mix, so a pixel written outside the common
        // area cannot pass for an untouched one.
        const TPixel24 before{1, 2, 3};
        auto work = MakeFilled(9, 6, before);
        LeafBlend(leafs.get(), landscape.get(), work.get(), 50);
        for (std::int32_t y = 0; y < 6; ++y)
            for (std::int32_t x = 0; x < 9; ++x) {
                const bool common = x < c.LeafsWidth && y < c.LeafsHeight;
                // Half of 255 is 127.5, and the blend drops the fraction: 127, not 128.
                ASSERT_EQ(PixelAt(*work, x, y), (common ? TPixel24{127, 127, 127} : before)) << c.Name << " at " << x << "," << y;
            }
    }
}

TEST_P(SliderEffects, AbsentOrEmptyPicturesChangeNothing)
{
    const auto some = MakeRandom(6, 5, 4);
    const auto empty = std::make_unique<TRastrum>();
    auto work = MakeRandom(6, 5, 5);
    // One snapshot serves all the calls below: none may write, so a single comparison at the end
    // covers them together.
    const auto before = StoreBytes(*work);
    LeafBlend(nullptr, some.get(), work.get(), 40);
    LeafBlend(some.get(), nullptr, work.get(), 40);
    LeafBlend(some.get(), some.get(), nullptr, 40);
    LeafBlend(empty.get(), some.get(), work.get(), 40);
    // Zero width with a height of 5 is empty too. The temporary picture lives until the end of the
    // full expression, so the pointer stays valid during the call.
    LeafBlend(MakePicture(0, 5).get(), some.get(), work.get(), 40);
    TintFade(nullptr, work.get(), 40);
    TintFade(some.get(), nullptr, 40);
    TintFade(empty.get(), work.get(), 40);
    EXPECT_EQ(StoreBytes(*work), before);
}

TEST_P(SliderEffects, FillBytesAtRowEndsStayAsTheyWere)
{
    // 5 pixels a row leave one fill byte per row.
    const auto leafs = MakeRandom(5, 3, 6);
    const auto landscape = MakeRandom(5, 3, 7);
    auto work = MakePicture(5, 3);
    // Five pixels take 15 bytes and a row takes 16, so index 15 is the fill byte. The marker is
    // set before both passes, and neither may write a whole last group of bytes over it.
    for (std::int32_t y = 0; y < 3; ++y)
        work->Row(y)[15] = 0xA5;
    LeafBlend(leafs.get(), landscape.get(), work.get(), 37);
    TintFade(landscape.get(), work.get(), 63);
    for (std::int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(work->Row(y)[15], 0xA5);
}

TEST_P(SliderEffects, BlendAfterBlurRestoresTheCommonArea)
{
    const auto leafs = MakeRandom(7, 5, 8);
    const auto landscape = MakeRandom(11, 9, 9);
    auto work = MakeRandom(11, 9, 10);
    LeafBlend(leafs.get(), landscape.get(), work.get(), 41);
    const auto blended = Pixels(*work);
    Blur(landscape.get(), work.get());
    // Makes sure the blur changed the picture; otherwise the second blend would have nothing to
    // restore and the test would pass without proving anything.
    ASSERT_NE(Pixels(*work), blended);
    LeafBlend(leafs.get(), landscape.get(), work.get(), 41);
    const auto restored = Pixels(*work);
    for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 11; ++x)
            if (x < 7 && y < 5) {
                ASSERT_EQ(restored[static_cast<std::size_t>(y * 11 + x)], blended[static_cast<std::size_t>(y * 11 + x)]);
            }
}

// At 1 per cent the exact sum is 255 * 1 + 255 * 99 = 25500, which is 255 whole, yet the expected
// byte is 254: the extended-precision mix falls just short and is truncated. At 2 per cent the
// same whole sum gives 255. A plain integer division would return 255 for both and fail here.
TEST_P(SliderEffects, WhiteInBothTurnsGreyAtOnePerCentAndStaysWhiteAtTwo)
{
    const auto white = MakeFilled(33, 2, {255, 255, 255});
    auto work = MakePicture(33, 2);
    LeafBlend(white.get(), white.get(), work.get(), 1);
    EXPECT_EQ(Pixels(*work), Pixels(*MakeFilled(33, 2, {254, 254, 254})));
    LeafBlend(white.get(), white.get(), work.get(), 2);
    EXPECT_EQ(Pixels(*work), Pixels(*white));
}

// Large enough for four bands of rows; the rows streamed past the caches,
// as large pictures' are, give the same bytes as well.
TEST_P(SliderEffects, EveryThreadCountGivesTheSamePicture)
{
    const auto leafs = MakeRandom(1201, 1203, 11);
    const auto landscape = MakeRandom(1201, 1203, 12);
    auto work = MakePicture(1201, 1203);
    const test::TThreadCountScope keepCount;
    for (const int p : {20, 37}) {
        // The reference pictures come from a single thread, before any store kind is held, and are
        // made anew for each position.
        threads::SetCount(1);
        LeafBlend(leafs.get(), landscape.get(), work.get(), p);
        const auto blend = StoreBytes(*work);
        TintFade(landscape.get(), work.get(), p);
        const auto fade = StoreBytes(*work);
        // One thread is run again although it made the reference, because here it also runs with
        // each kind of store held.
        for (const std::int32_t threads : {1, 2, 3, 4})
            for (const effects::TStores stores : {effects::TStores::Cached, effects::TStores::Streamed}) {
                // Scoped to one turn of the inner loop, so one hold ends before the next begins.
                const effects::THeldStores held(stores);
                const auto at = std::to_string(threads) + " threads at " + std::to_string(p) +
                                (stores == effects::TStores::Streamed ? ", streamed" : ", cached");
                threads::SetCount(threads);
                LeafBlend(leafs.get(), landscape.get(), work.get(), p);
                // Compared before the fade runs, because both passes write into the same work
                // picture.
                EXPECT_EQ(StoreBytes(*work), blend) << at;
                TintFade(landscape.get(), work.get(), p);
                EXPECT_EQ(StoreBytes(*work), fade) << at;
            }
    }
}

// Runs each test of the suite once for each kernel set that HeldKernelSets returns, so all of them
// must meet the same expected bytes.
INSTANTIATE_TEST_SUITE_P(Kernels, SliderEffects, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell::test
