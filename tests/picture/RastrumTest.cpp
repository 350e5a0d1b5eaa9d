// TRastrum: row addressing, pixel access, and the fields it refreshes on
// every change notification.

#include "picture/Rastrum.h"
#include "platform/graphics/Canvas.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace vell {
namespace {

TEST(Rastrum, StartsEmpty)
{
    TRastrum picture;
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(picture.ScanLine0(), nullptr);
    EXPECT_EQ(picture.LineBytes(), 0);
}

TEST(Rastrum, RowLengthIsThe24BitRowRaisedToFourBytes)
{
    // The row is three bytes per pixel, rounded up to a multiple of four. Width 5 gives 15, raised
    // to 16, and 641 gives 1923, raised to 1924, while 640 gives 1920 and needs no fill.
    const struct {
        std::int32_t Width;
        std::int32_t LineBytes;
    } rows[] = {{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {640, 1920}, {641, 1924}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Width);
        TRastrum picture;
        picture.SetSize(row.Width, 1);
        EXPECT_EQ(picture.LineBytes(), row.LineBytes);
    }
}

// Five pixels take 15 bytes, so a row is 16 and the store 48. The bottom row lies first in memory:
// row y starts at (2 - y) * 16, which puts row 0 at byte 32.
TEST(Rastrum, FiveByThreeStoreIsAddressedBottomUp)
{
    TRastrum picture;
    picture.SetSize(5, 3);
    const std::uint8_t* store = picture.Store().Data();
    ASSERT_EQ(picture.Store().Size(), 48u);
    EXPECT_EQ(picture.LineBytes(), 16);
    EXPECT_EQ(picture.ScanLine0(), store + 32);
    EXPECT_EQ(picture.Row(2), store);
    EXPECT_EQ(picture.Row(1), store + 16);

    // The three writes hit the first pixel in memory, the last of the bottom row and the last of
    // the top row, where a wrong stride or direction would show.
    picture.WritePixel(0, 2, {1, 2, 3});
    picture.WritePixel(4, 2, {4, 5, 6});
    picture.WritePixel(4, 0, {7, 8, 9});
    const std::uint8_t first[] = {1, 2, 3};
    EXPECT_EQ(std::memcmp(store, first, 3), 0);
    // Pixel 4 starts at 4 * 3 = 12 within its row, leaving byte 15 as fill, which must still be
    // zero.
    const std::uint8_t last2[] = {4, 5, 6, 0}; // pixel (4, 2), then the fill byte of row 2
    EXPECT_EQ(std::memcmp(store + 12, last2, 4), 0);
    const std::uint8_t last0[] = {7, 8, 9, 0}; // pixel (4, 0), then byte 47
    EXPECT_EQ(std::memcmp(store + 44, last0, 4), 0);
}

// Every pixel of a store full of a marker byte, written one at a time:
// exactly its own three bytes change, and reading it back gives them.
TEST(Rastrum, PixelWriteTouchesOnlyItsThreeBytes)
{
    TRastrum picture;
    picture.SetSize(5, 3);
    // The cast lets the test paint the store directly, fill bytes included. The pointer is taken
    // once and used throughout, so it depends on WritePixel not moving the store.
    std::uint8_t* store = const_cast<std::uint8_t*>(picture.Store().Data());
    const std::size_t size = picture.Store().Size();
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Repainting before each write keeps an earlier pixel's bytes from hiding or faking a
            // stray one.
            std::memset(store, 0xAA, size);
            const TPixel24 value{0x11, 0x22, 0x33};
            picture.WritePixel(x, y, value);
            // For pixel (4, 0) this is 2 * 16 + 12 = 44, so bytes 44 to 46 may change and byte 47
            // may not.
            const std::size_t at = static_cast<std::size_t>((2 - y) * 16 + 3 * x);
            for (std::size_t i = 0; i < size; ++i) {
                const bool own = i >= at && i < at + 3;
                // The offsets 0, 1 and 2 give 0x11, 0x22 and 0x33, the blue, green and red just
                // written.
                ASSERT_EQ(store[i], own ? std::uint8_t(0x11 + 0x11 * (i - at)) : 0xAA) << "byte " << i;
            }
            // Starting from a value that was not written makes a read that leaves its output
            // untouched fail.
            TPixel24 read{0xEE, 0xEE, 0xEE};
            picture.ReadPixel(x, y, read);
            EXPECT_EQ(read, value);
        }
}

TEST(Rastrum, PixelAccessNeverNotifies)
{
    TRastrum picture;
    picture.SetSize(2, 2);
    int changes = 0;
    // Attached after SetSize, so that a notification from the resize is not counted.
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.WritePixel(1, 1, {1, 2, 3});
    TPixel24 read;
    picture.ReadPixel(1, 1, read);
    const std::uint8_t* scanLine0 = picture.ScanLine0();
    (void)picture.Width();
    (void)picture.Height();
    (void)picture.Canvas()->ClipRect();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picture.ScanLine0(), scanLine0);
    // Two pixels take 6 bytes, raised to 8.
    EXPECT_EQ(picture.LineBytes(), 8);
}

// Whoever remembers the pixels (the window's journal, its last slider pass)
// learns of every write through the version, and of no read.
TEST(Rastrum, WritablePixelAccessMovesTheVersionAndReadingDoesNot)
{
    TRastrum picture;
    picture.SetSize(3, 2);
    // The const reference selects the read-only overload of Row. Calling Row on the picture itself
    // counts as a write, since what is later stored through the raw pointer cannot be observed.
    const TRastrum& seen = picture;
    struct {
        const char* Name;
        std::function<void()> Access;
        bool Moves;
    } const cases[] = {
        {"WritePixel", [&] { picture.WritePixel(1, 1, {1, 2, 3}); }, true},
        {"Row", [&] { picture.Row(1)[0] = 9; }, true},
        {"PixelToChange, then PixelsChanged",
         [&] {
             picture.PixelToChange(2, 0)[0] = 9;
             picture.PixelsChanged();
         },
         true},
        {"ReadPixel",
         [&] {
             TPixel24 read;
             seen.ReadPixel(1, 1, read);
         },
         false},
        {"Row of a const picture", [&] { (void)seen.Row(1); }, false},
        {"ScanLine0", [&] { (void)picture.ScanLine0(); }, false},
        {"LineBytes", [&] { (void)picture.LineBytes(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint64_t version = picture.Version();
        c.Access();
        // Only a difference is required, not a step of one, so those who remember a version should
        // compare for inequality.
        EXPECT_EQ(picture.Version() != version, c.Moves);
    }
}

// The rows of a file, top first when its height is negative.
std::vector<std::uint8_t> InFileOrder(const std::vector<std::uint8_t>& top, const std::vector<std::uint8_t>& bottom,
                                      bool topDown)
{
    std::vector<std::uint8_t> pixels = topDown ? top : bottom;
    pixels.insert(pixels.end(), (topDown ? bottom : top).begin(), (topDown ? bottom : top).end());
    return pixels;
}

// 3 by 2, 8 bits: top row red, green, blue; bottom row black.
std::vector<std::uint8_t> Pal8File(bool topDown)
{
    return test::MakeBmp({.Width = 3, .Height = topDown ? -2 : 2, .BitCount = 8,
                          .Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                          .Pixels = InFileOrder({1, 2, 3, 0}, {0, 0, 0, 0}, topDown)});
}

// 1 by 2, 24 bits: top pixel B=1 G=2 R=3, bottom pixel 4 5 6.
std::vector<std::uint8_t> Bgr24File(bool topDown)
{
    return test::MakeBmp(
        {.Width = 1, .Height = topDown ? -2 : 2, .Pixels = InFileOrder({1, 2, 3, 0}, {4, 5, 6, 0}, topDown)});
}

// A loaded file set to 24 bits reads by picture rows whichever way the file
// stores them: an 8-bit one through a new 24-bit store, a 24-bit one as it
// was loaded, with no change to tell.
TEST(Rastrum, AFileSetTo24BitsReadsByPictureRows)
{
    struct TPixelCase {
        std::int32_t X, Y;
        TPixel24 Pixel;
    };
    const struct {
        const char* Name;
        std::vector<std::uint8_t> File;
        bool AsLoaded; // already 24 bits: the same store, no notification
        std::int32_t LineBytes;
        std::vector<TPixelCase> Pixels;
    } cases[] = {
        {"8-bit bottom-up", Pal8File(false), false, 12, {{0, 0, {0, 0, 0xFF}}, {2, 0, {0xFF, 0, 0}}, {0, 1, {}}}},
        {"8-bit top-down", Pal8File(true), false, 12, {{0, 0, {0, 0, 0xFF}}, {2, 0, {0xFF, 0, 0}}, {0, 1, {}}}},
        {"24-bit bottom-up", Bgr24File(false), true, 4, {{0, 0, {1, 2, 3}}, {0, 1, {4, 5, 6}}}},
        {"24-bit top-down", Bgr24File(true), true, 4, {{0, 0, {1, 2, 3}}, {0, 1, {4, 5, 6}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRastrum picture;
        picture.LoadFromBytes(c.File);
        // Loaded, not 24-bit: the fields follow the 24-bit rule all the same.
        EXPECT_EQ(picture.LineBytes(), c.LineBytes);
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        const std::uint8_t* scanLine0 = picture.ScanLine0();
        picture.SetPixelFormat(TPixelFormat::pf24bit);
        EXPECT_EQ(picture.LineBytes(), c.LineBytes);
        EXPECT_EQ(picture.ScanLine0(), picture.ScanLine(0));
        if (c.AsLoaded) {
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(picture.ScanLine0(), scanLine0);
        }
        for (const TPixelCase& p : c.Pixels) {
            TPixel24 pixel;
            picture.ReadPixel(p.X, p.Y, pixel);
            EXPECT_EQ(pixel, p.Pixel) << p.X << "," << p.Y;
        }
    }
}

// Unlike a file loaded at 24 bits, an empty picture is notified once by this call. A handler must
// therefore cope with a null row address and a row length of zero.
TEST(Rastrum, AnEmptyPictureSetTo24BitsIsNotifiedAndStaysEmpty)
{
    TRastrum picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picture.ScanLine0(), nullptr);
    EXPECT_EQ(picture.LineBytes(), 0);
}

// A picture that had pixels and then reads a file of 0 bytes must not keep
// an address into its old store.
TEST(Rastrum, AnEmptyFileAfterAPictureClearsTheFields)
{
    TRastrum picture;
    picture.SetSize(4, 4);
    // Input of no bytes is accepted and gives an empty picture, whereas a file that breaks off
    // inside its header raises a read error.
    picture.LoadFromBytes({});
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.ScanLine0(), nullptr);
    EXPECT_EQ(picture.LineBytes(), 0);
}

} // namespace
} // namespace vell
