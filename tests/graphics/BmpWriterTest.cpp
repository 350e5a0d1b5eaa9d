// The BMP writer: the exact file of a 24-bit picture, round trips through
// the reader at every depth it writes, and the stores it refuses.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/bmp/BmpFormat.h"
#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/graphics/PixelStore.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace vell {
namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t U32At(const TBytes& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}
std::uint32_t U16At(const TBytes& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Every byte of a store, the fill bytes included, from a little formula.
void Fill(TPixelStore& store, int salt)
{
    for (std::size_t i = 0; i < store.Size(); ++i)
        store.Data()[i] = static_cast<std::uint8_t>(i * 37 + salt);
}

TEST(BmpWriter, WritesTheHeadersAndRowsOfATwentyFourBitPicture)
{
    // 5 × 3: 15 pixel bytes and 1 fill byte a row.
    TPixelStore store = TPixelStore::Allocate(5, 3, 24);
    Fill(store, 1);
    const TBytes file = EncodeBmp(store);

    ASSERT_EQ(file.size(), 14u + 40u + 48u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct {
        const char* Field;
        std::size_t At;
        int Width;
        std::uint32_t Value;
    } const fields[] = {
        {"file size", 2, 4, 102},      {"reserved", 6, 4, 0},       {"pixel offset", 10, 4, 54},
        {"header size", 14, 4, 40},    {"width", 18, 4, 5},         {"height: bottom-up", 22, 4, 3},
        {"planes", 26, 2, 1},          {"bit count", 28, 2, 24},    {"compression: none", 30, 4, 0},
        {"image size", 34, 4, 48},     {"x resolution", 38, 4, 0},  {"y resolution", 42, 4, 0},
        {"colours used", 46, 4, 0},    {"colours important", 50, 4, 0},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.Field);
        EXPECT_EQ(f.Width == 4 ? U32At(file, f.At) : U16At(file, f.At), f.Value);
    }

    // Bottom row first, pixel bytes as they stand, fill bytes zero whatever
    // the store held there.
    for (std::int32_t y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        const std::size_t rowAt = 54 + static_cast<std::size_t>(2 - y) * 16;
        EXPECT_EQ(std::memcmp(&file[rowAt], store.Row(y), 15), 0);
        EXPECT_EQ(file[rowAt + 15], 0);
    }
}

TEST(BmpWriter, WritesATopDownStoreBottomUp)
{
    TPixelStore topDown = TPixelStore::Allocate(3, 4, 24, /*topDown=*/true);
    Fill(topDown, 2);
    const TBytes file = EncodeBmp(topDown);
    EXPECT_EQ(U32At(file, 22), 4u);
    EXPECT_EQ(std::memcmp(&file[54], topDown.Row(3), 9), 0);
    EXPECT_EQ(std::memcmp(&file[54 + 3 * 12], topDown.Row(0), 9), 0);
}

// A picture of some megabytes goes out in several pieces that make up
// exactly the file: the headers, then each row bottom first with zero fill.
TEST(BmpWriter, HandsOutALargePictureInPiecesThatMakeTheWholeFile)
{
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        TPixelStore store = TPixelStore::Allocate(1001, 900, 24, topDown);
        Fill(store, 5);
        std::vector<TBytes> pieces;
        WriteBmp(store, [&](std::span<const std::uint8_t> piece) { pieces.emplace_back(piece.begin(), piece.end()); });

        ASSERT_GT(pieces.size(), 1u);
        TBytes file;
        for (const TBytes& piece : pieces)
            file.insert(file.end(), piece.begin(), piece.end());
        const std::size_t rowBytes = 3004;
        ASSERT_EQ(file.size(), 54 + rowBytes * 900);
        EXPECT_EQ(U32At(file, 2), file.size());
        for (std::int32_t y = 0; y < 900; ++y) {
            const std::uint8_t* row = &file[54 + rowBytes * static_cast<std::size_t>(899 - y)];
            ASSERT_EQ(std::memcmp(row, store.Row(y), 3003), 0) << "row " << y;
            ASSERT_EQ(row[3003], 0) << "row " << y;
        }
        EXPECT_EQ(file, EncodeBmp(store));
    }
}

struct TRoundTrip {
    const char* Name;
    std::int32_t Width;
    std::int32_t Height;
    int Depth;
    std::vector<TRGBQuad> Palette;
    TChannelMasks Masks;
};

void PrintTo(const TRoundTrip& c, std::ostream* os) { *os << c.Name; }

class BmpWriterRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// What the writer writes, the reader reads back as the same picture.
TEST_P(BmpWriterRoundTrip, ReadsBackAsTheSamePicture)
{
    const TRoundTrip& c = GetParam();
    TPixelStore store = TPixelStore::Allocate(c.Width, c.Height, c.Depth);
    Fill(store, 3);
    store.Palette = c.Palette;
    store.Masks = c.Masks;
    if (!c.Palette.empty()) {
        // Indices past the table would be read as some other colour.
        const int mask = static_cast<int>(c.Palette.size()) - 1;
        for (std::size_t i = 0; i < store.Size(); ++i)
            store.Data()[i] = static_cast<std::uint8_t>(store.Data()[i] & (c.Depth == 8 ? mask : 0xFF));
    }

    const TPixelStore back = ReadBmp(EncodeBmp(store));
    ASSERT_EQ(back.Width(), c.Width);
    ASSERT_EQ(back.Height(), c.Height);
    ASSERT_EQ(back.BitsPerPixel(), c.Depth);
    EXPECT_EQ(back.Palette, store.Palette);
    if (store.Masks.Red != 0) {
        EXPECT_EQ(back.Masks.Red, store.Masks.Red);
        EXPECT_EQ(back.Masks.Green, store.Masks.Green);
        EXPECT_EQ(back.Masks.Blue, store.Masks.Blue);
    }
    const auto pixelBytes = static_cast<std::size_t>((std::int64_t{c.Width} * c.Depth + 7) / 8);
    for (std::int32_t y = 0; y < c.Height; ++y) {
        SCOPED_TRACE(y);
        const std::uint8_t* want = store.Row(y);
        const std::uint8_t* got = back.Row(y);
        // The last byte of a row can hold bits past the last pixel.
        EXPECT_EQ(std::memcmp(got, want, pixelBytes - 1), 0);
        const int usedBits = static_cast<int>((std::int64_t{c.Width} * c.Depth - 1) % 8) + 1;
        const auto lastMask = static_cast<std::uint8_t>(0xFF00 >> usedBits);
        EXPECT_EQ(got[pixelBytes - 1] & lastMask, want[pixelBytes - 1] & lastMask);
    }
}

std::vector<TRGBQuad> Greys(int count)
{
    std::vector<TRGBQuad> palette;
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / std::max(count - 1, 1));
        palette.push_back({v, static_cast<std::uint8_t>(255 - v), v, 0});
    }
    return palette;
}

const TRoundTrip RoundTrips[] = {
    {"OneBit", 13, 3, 1, Greys(2), {}},
    {"FourBit", 7, 5, 4, Greys(16), {}},
    {"EightBitWithAShortTable", 6, 4, 8, Greys(8), {}},
    {"SixteenBitFiveFiveFive", 5, 3, 16, {}, {}},
    {"SixteenBitFiveSixFive", 5, 3, 16, {}, {0xF800, 0x07E0, 0x001F, 0}},
    {"TwentyFourBit", 7, 3, 24, {}, {}},
    {"ThirtyTwoBit", 4, 2, 32, {}, {}},
    {"ThirtyTwoBitOtherChannelOrder", 4, 2, 32, {}, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
};

INSTANTIATE_TEST_SUITE_P(BmpWriter, BmpWriterRoundTrip, testing::ValuesIn(RoundTrips),
                         [](const testing::TestParamInfo<TRoundTrip>& row) { return row.param.Name; });

TEST(BmpWriter, SaveToFileWritesWhatLoadFromFileReads)
{
    const test::TempDir dir;
    const std::string name = (dir.Path() / "picture.bmp").string();
    TBitmap picture;
    picture.SetSize(9, 4);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 27; ++x)
            picture.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 11 + y * 70);

    picture.SaveToFile(name);
    EXPECT_EQ(test::ReadFile(name), EncodeBmp(picture.Store()));

    TBitmap back;
    back.LoadFromFile(name);
    ASSERT_EQ(back.Width(), 9);
    ASSERT_EQ(back.Height(), 4);
    for (std::int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(back.ScanLine(y), picture.ScanLine(y), 27), 0);
}

TEST(BmpWriter, SaveToFileWhereNoFileCanBeMadeNamesIt)
{
    const test::TempDir dir;
    const std::string name = (dir.Path() / "missing" / "picture.bmp").string();
    TBitmap picture;
    picture.SetSize(2, 2);
    try {
        picture.SaveToFile(name);
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + name);
    }
}

struct TRefusal {
    const char* Name;
    // Names the row in test output in place of its store.
    friend void PrintTo(const TRefusal& row, std::ostream* os) { *os << row.Name; }
    TPixelStore (*Make)();
    TFault Fault;
};

class RefusedStore : public testing::TestWithParam<TRefusal> {};

// A store with no faithful file is refused by its check before any byte is
// handed out, with the one fixed text.
TEST_P(RefusedStore, IsRefusedByItsCheck)
{
    const TRefusal& c = GetParam();
    const TPixelStore store = c.Make();
    std::size_t written = 0;
    try {
        WriteBmp(store, [&](std::span<const std::uint8_t> piece) { written += piece.size(); });
        FAIL() << "written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), messages::WriteError);
        EXPECT_EQ(e.Fault(), c.Fault);
    }
    EXPECT_EQ(written, 0u);
}

TPixelStore WithPalette(int depth, int colours)
{
    TPixelStore store = TPixelStore::Allocate(2, 2, depth);
    store.Palette = Greys(colours);
    return store;
}

TPixelStore WithMasks(int depth, TChannelMasks masks)
{
    TPixelStore store = TPixelStore::Allocate(2, 2, depth);
    store.Masks = masks;
    return store;
}

// Two checks have no row: every store lays out its own rows, so none has a
// stride or size other than a BMP's, and the store limit keeps every file
// within the headers' 32-bit size fields.
static_assert(limits::MaxStoreBytes + bmp::FileHeaderBytes + bmp::InfoHeaderBytes + 256 * 4
              <= std::numeric_limits<std::uint32_t>::max());

INSTANTIATE_TEST_SUITE_P(
    BmpWriter, RefusedStore,
    testing::Values(
        TRefusal{"empty", [] { return TPixelStore(); }, TFault::Dimensions},
        TRefusal{"no_rows", [] { return TPixelStore::Allocate(3, 0, 24); }, TFault::Dimensions},
        TRefusal{"bit_count_3", [] { return TPixelStore::Allocate(2, 2, 3); }, TFault::BitCount},
        TRefusal{"bit_count_64", [] { return TPixelStore::Allocate(2, 2, 64); }, TFault::BitCount},
        TRefusal{"paletted_without_a_table", [] { return TPixelStore::Allocate(2, 2, 8); }, TFault::Palette},
        TRefusal{"table_longer_than_the_depth_indexes", [] { return WithPalette(1, 3); }, TFault::Palette},
        TRefusal{"masks_that_overlap", [] { return WithMasks(16, {0xFF00, 0x0FF0, 0x000F, 0}); }, TFault::Masks},
        TRefusal{"mask_with_a_gap", [] { return WithMasks(32, {0x00FF0000, 0x0000F0F0, 0x0000000F, 0}); },
                 TFault::Masks},
        TRefusal{"mask_past_16_bits", [] { return WithMasks(16, {0x1F0000, 0x03E0, 0x001F, 0}); }, TFault::Masks}),
    [](const testing::TestParamInfo<TRefusal>& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell
