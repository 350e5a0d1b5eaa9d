// TBitmap: loading, conversion to 24 bits, where it notifies, and what a
// failed load leaves behind.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "platform/system/win32/WindowsApi.h"
#endif

namespace vell {
namespace {

// A picture that counts its change notifications.
struct CountedBitmap {
    CountedBitmap()
    {
        // The handler keeps a pointer to this object, so a CountedBitmap must stay where it was
        // built: a copy's handler would still count into the original.
        Bitmap.OnChange = [this](TObject* sender) {
            ++Changes;
            LastSender = sender;
        };
    }
    TBitmap Bitmap;
    int Changes = 0;
    TObject* LastSender = nullptr;
};

// Each row is 3 index bytes and one fill byte, which makes the last byte of the file padding.
std::vector<std::uint8_t> Pal8File()
{
    // 3 by 2, bottom row first: indices 0 1 2 / 2 1 0.
    return test::MakeBmp({.Width = 3, .Height = 2, .BitCount = 8, .Palette = {0xFF0000, 0x00FF00, 0x0000FF},
                          .Pixels = {2, 1, 0, 0, 0, 1, 2, 0}});
}

// One row of two pixels, 6 bytes padded to 8. The first byte, 1, is the blue of the left pixel and
// later serves to recognise this picture.
std::vector<std::uint8_t> Rgb24File()
{
    return test::MakeBmp({.Width = 2, .Height = 1, .BitCount = 24, .Pixels = {1, 2, 3, 4, 5, 6, 0, 0}});
}

// Writes the test files into a directory of the test's own and returns the path as a string, the
// form in which LoadFromFile takes it. Writing a name again replaces the file's contents.
class BitmapFiles : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = Dir.Path() / name;
        test::WriteFile(path, bytes);
        return path.string();
    }
    test::TempDir Dir;
};

TEST_F(BitmapFiles, LoadNotifiesOnceAndKeepsTheFileDepth)
{
    CountedBitmap picture;
    picture.Bitmap.LoadFromFile(Write("pal8.bmp", Pal8File()));
    EXPECT_EQ(picture.Changes, 1);
    EXPECT_EQ(picture.LastSender, &picture.Bitmap);
    EXPECT_EQ(picture.Bitmap.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(picture.Bitmap.Width(), 3);
    EXPECT_EQ(picture.Bitmap.Height(), 2);
    EXPECT_TRUE(picture.Bitmap.Modified());
}

TEST_F(BitmapFiles, SetPixelFormatConvertsOnceAndThenDoesNothing)
{
    CountedBitmap picture;
    picture.Bitmap.LoadFromFile(Write("pal8.bmp", Pal8File()));
    picture.Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(picture.Changes, 2);
    EXPECT_EQ(picture.Bitmap.PixelFormat(), TPixelFormat::pf24bit);
    // The rows stay bottom-up after the conversion, so the top row is the last one in memory;
    // ScanLine hides this by counting from the top.
    EXPECT_FALSE(picture.Bitmap.Store().TopDown());
    const std::uint8_t* row0 = picture.Bitmap.ScanLine(0);
    // The top row, indices 0 1 2: red, green, blue, each as B, G, R, then
    // three fill bytes.
    const std::uint8_t expected[] = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(row0, expected, sizeof expected), 0);

    picture.Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(picture.Changes, 2);
    // The same address shows that the second call kept the store instead of converting into a new
    // one, so row pointers taken before it remain valid.
    EXPECT_EQ(picture.Bitmap.ScanLine(0), row0);
}

TEST_F(BitmapFiles, A24BitFileNeedsNoConversion)
{
    CountedBitmap picture;
    picture.Bitmap.LoadFromFile(Write("rgb24.bmp", Rgb24File()));
    const std::uint8_t* row0 = picture.Bitmap.ScanLine(0);
    picture.Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    // The one change counted is the load's own; asking for the depth the picture already has
    // neither notifies nor replaces the store.
    EXPECT_EQ(picture.Changes, 1);
    EXPECT_EQ(picture.Bitmap.ScanLine(0), row0);
}

TEST_F(BitmapFiles, AnEmptyFileLeavesAnEmptyPictureWithoutNotifying)
{
    CountedBitmap picture;
    picture.Bitmap.LoadFromFile(Write("empty.bmp", {}));
    EXPECT_EQ(picture.Changes, 0);
    EXPECT_TRUE(picture.Bitmap.Empty());
    EXPECT_EQ(picture.Bitmap.Width(), 0);
    EXPECT_EQ(picture.Bitmap.Height(), 0);
    // Row 0 of an empty picture is null rather than an error, so callers have to test the pointer.
    EXPECT_EQ(picture.Bitmap.ScanLine(0), nullptr);

    // The conversion that follows every load still notifies, and the picture stays empty.
    picture.Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(picture.Changes, 1);
    EXPECT_TRUE(picture.Bitmap.Empty());
}

TEST_F(BitmapFiles, MissingFileNamesTheFileAsPassed)
{
    TBitmap picture;
    const std::string name = (Dir.Path() / "missing.bmp").string();
    try {
        picture.LoadFromFile(name);
        // FAIL returns from the test at once, so the directory check below runs only if the
        // missing file threw.
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + name);
    }
    // A directory opens on POSIX, but is no file to read.
    EXPECT_THROW(picture.LoadFromFile(Dir.Path().string()), EFOpenError);
}

#if defined(_WIN32)
// A picture is opened sharing reading only: another program's reader lets
// it load, another program's writer keeps it from opening.
TEST_F(BitmapFiles, AFileAnotherProgramHasOpenForWritingDoesNotOpen)
{
    // Windows compares access and sharing both ways. The last two holders have write access, which
    // the loader's own sharing does not admit, so the load fails however much the holder itself
    // shares.
    const struct {
        const char* Name;
        DWORD Access;
        DWORD Share;
        bool Loads;
    } holders[] = {
        {"a reader sharing reading", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
        {"a writer sharing everything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false},
        {"a writer sharing reading", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, false},
    };
    // Written before the loop, while no handle is open on the file that could get in the way of
    // the writing.
    const std::string name = Write("held.bmp", Rgb24File());
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.Name);
        const HANDLE held = CreateFileW((Dir.Path() / "held.bmp").c_str(), holder.Access, holder.Share, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        TBitmap picture;
        try {
            picture.LoadFromFile(name);
            EXPECT_TRUE(holder.Loads);
            EXPECT_EQ(picture.Width(), 2);
        } catch (const EFOpenError& e) {
            EXPECT_FALSE(holder.Loads);
            EXPECT_EQ(e.Message(), "Cannot open file " + name);
        }
        // Reached after a load and after a refusal alike. A handle left open would clash with the
        // next holder's access or sharing and make its CreateFileW fail.
        CloseHandle(held);
    }
}
#endif

// A failed load leaves the very same store and notifies nothing.
TEST_F(BitmapFiles, FailedLoadLeavesThePictureAsItWas)
{
    std::vector<std::uint8_t> truncated = Pal8File();
    // Removes a single fill byte. Though no pixel is lost, the row is incomplete and the load must
    // report a read error.
    truncated.pop_back();
    std::vector<std::uint8_t> notBmp = Pal8File();
    notBmp[0] = 'X';
    std::vector<std::uint8_t> tooLarge = Pal8File();
    // The width is little-endian at bytes 18 to 21. From 3 it becomes FF 00 FF 7F, that is
    // 0x7FFF00FF, still positive, so the refusal comes from the size and not from the sign.
    tooLarge[18] = 0xFF; // width 0x000000FF → 0x7FFF00FF below
    tooLarge[20] = 0xFF;
    tooLarge[21] = 0x7F;
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string_view Message;
    } failures[] = {
        {"truncated.bmp", truncated, messages::ReadError},
        {"notbmp.bmp", notBmp, messages::InvalidBitmap},
        {"toolarge.bmp", tooLarge, messages::BitmapTooLarge},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.Name);
        CountedBitmap picture;
        picture.Bitmap.LoadFromFile(Write("good.bmp", Rgb24File()));
        // The address of the pixels, not a copy of them: a load that rebuilt an identical picture
        // after failing would still be caught.
        const std::uint8_t* before = picture.Bitmap.Store().Data();
        try {
            picture.Bitmap.LoadFromFile(Write(failure.Name, failure.Bytes));
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), failure.Message);
        }
        // Only the good load has been counted; the failed one must throw before it notifies.
        EXPECT_EQ(picture.Changes, 1);
        EXPECT_EQ(picture.Bitmap.Store().Data(), before);
        EXPECT_EQ(picture.Bitmap.Width(), 2);
        EXPECT_EQ(picture.Bitmap.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(picture.Bitmap.ScanLine(0)[0], 1);
    }
}

TEST(Bitmap, ReadingSizesAndTheCanvasNeverNotifies)
{
    CountedBitmap picture;
    picture.Bitmap.LoadFromBytes(Rgb24File());
    ASSERT_EQ(picture.Changes, 1);
    (void)picture.Bitmap.Width();
    (void)picture.Bitmap.Height();
    TCanvas* canvas = picture.Bitmap.Canvas();
    ASSERT_NE(canvas, nullptr);
    // The canvas is made once and kept, so a second request returns the same object.
    EXPECT_EQ(canvas, picture.Bitmap.Canvas());
    const TRect clip = canvas->ClipRect();
    EXPECT_EQ(clip.Right - clip.Left, 2);
    EXPECT_EQ(clip.Bottom - clip.Top, 1);
    (void)picture.Bitmap.ScanLine(0);
    EXPECT_EQ(picture.Changes, 1);
}

TEST(Bitmap, ScanLineChecksItsRow)
{
    TBitmap picture;
    picture.LoadFromBytes(Pal8File());
    EXPECT_NE(picture.ScanLine(0), nullptr);
    // Three 8-bit pixels fill a 4-byte row, and row 1 lies before row 0 in memory.
    EXPECT_EQ(picture.ScanLine(1) - picture.ScanLine(0), -4); // bottom-up
    // The first two values are the nearest ones outside a height of 2. With 4-byte rows, 1 << 30
    // gives an offset of 2^32, which wraps to 0 in 32 bits, so the row has to be checked before it
    // is multiplied.
    for (const std::int32_t row : {-1, 2, 1 << 30}) {
        SCOPED_TRACE(row);
        try {
            (void)picture.ScanLine(row);
            FAIL();
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "Scan line index out of range");
        }
    }
    TBitmap empty;
    EXPECT_EQ(empty.ScanLine(0), nullptr);
    // Null is returned for row 0 alone; other rows of an empty picture are out of range as usual.
    EXPECT_THROW((void)empty.ScanLine(1), EInvalidGraphicOperation);
}

TEST(Bitmap, SetSizeNotifiesOnceWithAZeroFilledStore)
{
    CountedBitmap picture;
    picture.Bitmap.SetSize(5, 3);
    EXPECT_EQ(picture.Changes, 1);
    EXPECT_EQ(picture.Bitmap.PixelFormat(), TPixelFormat::pf24bit);
    // Five pixels take 15 bytes, rounded up to 16, times 3 rows.
    EXPECT_EQ(picture.Bitmap.Store().Size(), 48u);
    // 90000 bytes a row times 30000 rows is 2.7 billion, past 2 GiB. The refusal must come before
    // the old store is given up, as the unchanged count and width show.
    EXPECT_THROW(picture.Bitmap.SetSize(30000, 30000), EBitmapTooLarge);
    EXPECT_EQ(picture.Changes, 1);
    EXPECT_EQ(picture.Bitmap.Width(), 5);
}

} // namespace
} // namespace vell
