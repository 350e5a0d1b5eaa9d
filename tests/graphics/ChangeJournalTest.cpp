/*
 * Tests how a change journal and a bitmap's version number work together to tell a reader which
 * pixels have changed since it last looked. A watch on a picture yields a number, writers then
 * report the pixels they touched, and a query with that number gives the pixels back along with a
 * flag saying whether the list is complete. The flag must drop to false as soon as a change goes
 * unreported, the list outgrows the watch or the watch is not the journal's latest. The last test
 * pins down what moves the version on, which the other tests rely on to expose unreported changes.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeJournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace vell {
namespace {

using TListed = std::vector<std::pair<int, int>>;

// Turns the journal's pixels into plain pairs that gtest can compare and print, keeping order and
// duplicates; the journal's verdict passes through in known.
TListed Listed(const TChangeJournal& journal, std::uint64_t watch, const TBitmap& picture, bool& known)
{
    TListed listed;
    for (const TPixelAt& pixel : journal.PixelsSince(watch, picture, known))
        listed.emplace_back(pixel.X, pixel.Y);
    return listed;
}

// A writer that changes pixels one by one and says which, as the noise does.
void WriteListed(TChangeJournal& journal, TBitmap& picture, std::vector<TPixelAt> pixels)
{
    // Read before PixelsChanged moves the version on, so the journal is told which version these
    // pixels were added to and can notice a change that came in between.
    const std::uint64_t before = picture.Version();
    picture.PixelsChanged();
    journal.PixelsChanged(picture, before, pixels);
}

TEST(ChangeJournal, ListsWhatItIsToldWhileItHasHeardOfEveryChange)
{
    TBitmap picture, other;
    picture.SetSize(8, 8);
    other.SetSize(8, 8);
    struct TCase {
        const char* Name;
        std::function<void(TChangeJournal&)> Changes; // after the watch
        bool Known;
        TListed Pixels;
    };
    const TCase cases[] = {
        {"nothing changed", [](TChangeJournal&) {}, true, {}},
        {"pixels listed in two goes, in order",
         [&](TChangeJournal& j) {
             WriteListed(j, picture, {{1, 2}});
             // The repeated (1, 2) is expected twice, so the three entries just fill the watch's
             // limit of 3.
             WriteListed(j, picture, {{4, 0}, {1, 2}});
         },
         true, {{1, 2}, {4, 0}, {1, 2}}},
        {"as many pixels as the watch keeps", [&](TChangeJournal& j) { WriteListed(j, picture, {{0, 0}, {1, 1}, {2, 2}}); }, true,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"more pixels than the watch keeps",
         [&](TChangeJournal& j) {
             WriteListed(j, picture, {{0, 0}, {1, 1}});
             // Two and two make four entries against a limit of 3, so the expected list is empty,
             // not cut short.
             WriteListed(j, picture, {{2, 2}, {3, 3}});
         },
         false, {}},
        {"a change nobody listed", [&](TChangeJournal&) { picture.ScanLine(1); }, false, {}},
        {"a change nobody listed, then listed pixels",
         [&](TChangeJournal& j) {
             // Nothing is written here: asking for a writable row already counts as a change.
             picture.ScanLine(1);
             WriteListed(j, picture, {{1, 1}});
         },
         false, {}},
        {"listed pixels, then a new store",
         [&](TChangeJournal& j) {
             WriteListed(j, picture, {{1, 1}});
             // The size stays 8 × 8, yet the listed pixel no longer counts as the whole story.
             picture.SetSize(8, 8);
         },
         false, {}},
        {"pixels of another picture", [&](TChangeJournal& j) { WriteListed(j, other, {{1, 1}}); }, false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share the pictures, so each gets its own journal and a watch that starts after
        // the earlier cases' changes.
        TChangeJournal journal;
        const std::uint64_t watch = journal.Watch(picture, 3);
        c.Changes(journal);
        // Starts as the opposite of the expected answer, so the check passes only if the query
        // sets it.
        bool known = !c.Known;
        EXPECT_EQ(Listed(journal, watch, picture, known), c.Pixels);
        EXPECT_EQ(known, c.Known);
    }
}

TEST(ChangeJournal, KnowsNothingOutsideItsLatestWatch)
{
    TBitmap picture;
    picture.SetSize(4, 3);
    TChangeJournal journal;
    bool known = true;
    journal.PixelsSince(0, picture, known);
    EXPECT_FALSE(known) << "no watch";

    const std::uint64_t first = journal.Watch(picture, 10);
    WriteListed(journal, picture, {{1, 2}});
    const std::uint64_t second = journal.Watch(picture, 10);
    EXPECT_TRUE(Listed(journal, second, picture, known).empty()) << "a new watch forgets the list";
    EXPECT_TRUE(known);
    Listed(journal, first, picture, known);
    EXPECT_FALSE(known) << "an earlier watch is over";
    TChangeJournal another;
    another.Watch(picture, 10);
    // This journal has also been watched twice, so numbers counted separately in each journal
    // would collide with the current watch here.
    Listed(journal, another.Watch(picture, 10), picture, known);
    EXPECT_FALSE(known) << "another journal's watch";
}

// Whatever hands out writable pixels, or gives the picture a new store,
// moves the version on; reading leaves it.
TEST(ChangeJournal, WritableAccessAndNewStoresMoveTheVersionAndReadingDoesNot)
{
    TBitmap picture;
    picture.SetSize(4, 3);
    TBitmap source;
    source.SetSize(1, 1);
    struct TCase {
        const char* Name;
        std::function<void()> Access;
        bool Moves;
    };
    // The rows run in order on one picture: SetSize makes it 5 × 3, the size the later copy onto
    // its canvas fills.
    const TCase cases[] = {
        {"ScanLine", [&] { picture.ScanLine(1); }, true},
        {"SetSize", [&] { picture.SetSize(5, 3); }, true},
        {"a copy onto its canvas", [&] { picture.Canvas()->CopyRect(Rect(0, 0, 5, 3), *source.Canvas(), Rect(0, 0, 1, 1)); }, true},
        {"PixelsChanged", [&] { picture.PixelsChanged(); }, true},
        {"ScanLine of a const picture", [&] { std::as_const(picture).ScanLine(1); }, false},
        {"the store, the size and the canvas read",
         [&] {
             (void)picture.Store();
             (void)picture.Width();
             (void)picture.Canvas()->ClipRect();
         },
         false},
        {"a copy from its canvas", [&] { source.Canvas()->CopyRect(Rect(0, 0, 1, 1), *picture.Canvas(), Rect(0, 0, 4, 3)); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint64_t version = picture.Version();
        c.Access();
        EXPECT_EQ(picture.Version() != version, c.Moves);
    }
    EXPECT_NE(picture.Identity(), source.Identity());
}

} // namespace
} // namespace vell
