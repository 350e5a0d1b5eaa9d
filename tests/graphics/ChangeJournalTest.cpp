#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeJournal.h"

#include <gtest/gtest.h>

#include <vector>

namespace vell {
namespace {

std::vector<std::pair<int, int>> Listed(const TChangeJournal& journal, std::uint64_t watch, bool& known)
{
    std::vector<std::pair<int, int>> listed;
    for (const TPixelAt& pixel : journal.PixelsSince(watch, known))
        listed.emplace_back(pixel.X, pixel.Y);
    return listed;
}

TEST(ChangeJournal, ListsSinglePixelsOnlyWhileWatchedAndShort)
{
    TChangeJournal journal;
    bool known = true;
    journal.PixelsSince(0, known);
    EXPECT_FALSE(known) << "no watch, nothing known";

    std::uint64_t watch = journal.Watch(3);
    journal.PixelsChange(std::vector<TPixelAt>{{1, 2}});
    journal.PixelsChange(std::vector<TPixelAt>{{4, 0}});
    EXPECT_EQ(Listed(journal, watch, known), (std::vector<std::pair<int, int>>{{1, 2}, {4, 0}}));
    EXPECT_TRUE(known);

    const std::uint64_t next = journal.Watch(3);
    EXPECT_TRUE(Listed(journal, next, known).empty());
    EXPECT_TRUE(known);
    Listed(journal, watch, known);
    EXPECT_FALSE(known) << "an earlier watch is over";

    journal.PixelsChange(std::vector<TPixelAt>{{0, 0}, {1, 1}});
    journal.PixelsChange(std::vector<TPixelAt>{{2, 2}, {3, 3}});
    Listed(journal, next, known);
    EXPECT_FALSE(known) << "more pixels than the watch keeps";

    watch = journal.Watch(3);
    journal.AnyChange();
    journal.PixelsChange(std::vector<TPixelAt>{{0, 0}});
    Listed(journal, watch, known);
    EXPECT_FALSE(known) << "anything may have changed";
}

// Whatever hands out writable pixels, or gives the picture a new store,
// tells the journal that anything may have changed.
TEST(ChangeJournal, WritableAccessAndNewStoresEndWhatIsKnown)
{
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    const auto check = [&](const char* what, auto&& change) {
        SCOPED_TRACE(what);
        const std::uint64_t watch = bitmap.Changes().Watch(10);
        bool known = false;
        bitmap.Changes().PixelsSince(watch, known);
        ASSERT_TRUE(known);
        change();
        bitmap.Changes().PixelsSince(watch, known);
        EXPECT_FALSE(known);
    };
    check("ScanLine", [&] { bitmap.ScanLine(1); });
    check("SetSize", [&] { bitmap.SetSize(5, 3); });
    check("a copy onto its canvas", [&] {
        TBitmap source;
        source.SetSize(1, 1);
        bitmap.Canvas()->CopyRect(Rect(0, 0, 5, 3), *source.Canvas(), Rect(0, 0, 1, 1));
    });
}

} // namespace
} // namespace vell
