// The BMP reader on small files built in memory: each refusal names its
// check, each accepted layout decodes to the expected pixels.

#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/graphics/PixelConversion.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

namespace vell {
namespace {

using test::BmpLayout;
using test::MakeBmp;

// Values of the header's compression field; 0, the one not listed, means uncompressed.
constexpr std::uint32_t Rle8 = 1;
constexpr std::uint32_t Rle4 = 2;
constexpr std::uint32_t BitFields = 3;

// Overwrites a little-endian field of a built file.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value, int width = 4)
{
    // Lowest byte first; a width of 2 serves the 16-bit fields, so that the neighbouring field is
    // left alone. The array is a copy, so the caller's file stays whole, and at() throws rather
    // than writing past its end.
    for (int i = 0; i < width; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

// Field offsets in a file with a 40-byte header.
constexpr std::size_t PixelOffsetAt = 10;
// The file header takes the first 14 bytes, so the info header begins here with its own size. The
// offsets from here on hold for the 40-byte header but not for the 12-byte one, whose width and
// height are 16 bits each.
constexpr std::size_t HeaderSizeAt = 14;
constexpr std::size_t WidthAt = 18;
constexpr std::size_t HeightAt = 22;
constexpr std::size_t PlanesAt = 26;
constexpr std::size_t BitCountAt = 28;
constexpr std::size_t CompressionAt = 30;
constexpr std::size_t ColorsUsedAt = 46;

// Builds a black 24-bit picture. A negative height marks rows stored top to bottom, so the amount
// of pixel data comes from its absolute value.
std::vector<std::uint8_t> Rgb24(std::int32_t width, std::int32_t height)
{
    // Rows are padded to a multiple of 4 bytes: 1 pixel gives 3 and is rounded up to 4, 3 pixels
    // give 9 and become 12.
    const std::size_t rowBytes = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
    return MakeBmp({.Width = width, .Height = height, .BitCount = 24,
                    .Pixels = std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(std::abs(height)))});
}

// Like Rgb24 but with one index byte a pixel, all 0, so each pixel shows the first palette entry.
// A width of 3 gives 4-byte rows.
std::vector<std::uint8_t> Pal8(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> palette)
{
    const std::size_t rowBytes = static_cast<std::size_t>((width + 3) / 4 * 4);
    return MakeBmp({.Width = width, .Height = height, .BitCount = 8, .Palette = std::move(palette),
                    .Pixels = std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(std::abs(height)))});
}

// The masks are given in the order red, green, blue. Width and height are left at the layout's
// defaults.
std::vector<std::uint8_t> Bits16(std::vector<std::uint32_t> masks)
{
    return MakeBmp({.BitCount = 16, .Compression = BitFields, .Masks = std::move(masks), .Pixels = {0, 0, 0, 0}});
}

// Shortens a copy of the file from its end. The drop must not exceed the size, since the unsigned
// subtraction would wrap and resize would throw.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

struct Refusal {
    // Also becomes the end of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores.
    const char* Name;
    // Names the row in test output in place of its bytes.
    friend void PrintTo(const Refusal& row, std::ostream* os) { *os << row.Name; }
    std::vector<std::uint8_t> Bytes;
    std::string_view Message;
    // Tells apart the checks that share a message: InvalidBitmap alone stands for nine different
    // faults in the table below.
    TFault Fault;
};

class RefusedFile : public testing::TestWithParam<Refusal> {};

// Message and fault are both compared, so a file refused by an earlier or later check than the
// intended one fails even when the text is the same.
TEST_P(RefusedFile, IsRefusedByItsCheck)
{
    const Refusal& c = GetParam();
    try {
        (void)ReadBmp(c.Bytes);
        FAIL() << "read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.Message);
        EXPECT_EQ(e.Fault(), c.Fault);
    }
}

// 14 + 40 + 4 = 58 bytes. The rows below patch or cut copies of it, so each starts from a file
// that is otherwise well formed.
const std::vector<std::uint8_t> Tiny = Rgb24(1, 1);

// The rows also pin the order of the checks: a lone B fails as a signature, while BM with 4 more
// bytes is a truncated file. The first cut leaves 30 bytes, 16 of the info header's 40. For the
// row limit, 715827882 * 3 = 2147483646 is rounded up to 2^31 and refused; one pixel fewer gives
// 2147483644, which passes that check and fails for want of data. The run-length picture of 20000
// by 20000 needs 1.2 billion bytes even at 24 bits, below 2 GiB, so it is refused in relation to
// its two bytes of data.
INSTANTIATE_TEST_SUITE_P(
    BmpReader, RefusedFile,
    testing::Values(
        Refusal{"one_byte", {'B'}, messages::InvalidBitmap, TFault::Signature},
        Refusal{"no_signature", Patched(Tiny, 0, 'M' | 'B' << 8, 2), messages::InvalidBitmap, TFault::Signature},
        Refusal{"file_header_cut", {'B', 'M', 0, 0, 0, 0}, messages::ReadError, TFault::Truncated},
        Refusal{"info_header_cut", Cut(Tiny, Tiny.size() - 30), messages::ReadError, TFault::Truncated},
        Refusal{"header_size_66", Patched(Tiny, HeaderSizeAt, 66), messages::InvalidBitmap, TFault::HeaderSize},
        Refusal{"header_size_huge", Patched(Tiny, HeaderSizeAt, 0xFFFFFFF0), messages::InvalidBitmap,
                TFault::HeaderSize},
        Refusal{"width_zero", Patched(Tiny, WidthAt, 0), messages::InvalidBitmap, TFault::Dimensions},
        Refusal{"width_negative", Patched(Tiny, WidthAt, static_cast<std::uint32_t>(-1)), messages::InvalidBitmap,
                TFault::Dimensions},
        Refusal{"height_zero", Patched(Tiny, HeightAt, 0), messages::InvalidBitmap, TFault::Dimensions},
        Refusal{"height_most_negative", Patched(Tiny, HeightAt, 0x80000000), messages::InvalidBitmap,
                TFault::Dimensions},
        Refusal{"two_planes", Patched(Tiny, PlanesAt, 2, 2), messages::InvalidBitmap, TFault::Planes},
        Refusal{"bit_count_3", Patched(Tiny, BitCountAt, 3, 2), messages::InvalidBitmap, TFault::BitCount},
        Refusal{"bit_count_64", Patched(Tiny, BitCountAt, 64, 2), messages::InvalidBitmap, TFault::BitCount},
        Refusal{"jpeg", Patched(Tiny, CompressionAt, 4), messages::InvalidBitmap, TFault::Compression},
        Refusal{"png", Patched(Tiny, CompressionAt, 5), messages::InvalidBitmap, TFault::Compression},
        Refusal{"unknown_compression", Patched(Tiny, CompressionAt, 7), messages::InvalidBitmap,
                TFault::Compression},
        Refusal{"rle8_at_24_bits", Patched(Tiny, CompressionAt, Rle8), messages::InvalidBitmap,
                TFault::Compression},
        Refusal{"rle8_top_down",
                Patched(Patched(Pal8(1, 1, {0}), CompressionAt, Rle8), HeightAt, static_cast<std::uint32_t>(-1)),
                messages::InvalidBitmap, TFault::Compression},
        Refusal{"bit_fields_at_24_bits", Patched(Tiny, CompressionAt, BitFields), messages::InvalidBitmap,
                TFault::Compression},
        Refusal{"mask_with_a_gap", Bits16({0x7C00, 0x03E0, 0x0015}), messages::InvalidBitmap, TFault::Masks},
        Refusal{"masks_overlap", Bits16({0x7C00, 0x0FE0, 0x001F}), messages::InvalidBitmap, TFault::Masks},
        Refusal{"mask_past_16_bits", Bits16({0x1F0000, 0x03E0, 0x001F}), messages::InvalidBitmap, TFault::Masks},
        Refusal{"colours_used_huge", Patched(Pal8(1, 1, {0}), ColorsUsedAt, 305402420), messages::InvalidBitmap,
                TFault::Palette},
        Refusal{"pixel_offset_inside_header", Patched(Tiny, PixelOffsetAt, 20), messages::InvalidBitmap,
                TFault::PixelOffset},
        Refusal{"pixel_data_one_byte_short", Cut(Tiny, 1), messages::ReadError, TFault::Truncated},
        Refusal{"pixel_offset_past_end", Patched(Tiny, PixelOffsetAt, 0xFFFFFFFF), messages::ReadError,
                TFault::Truncated},
        Refusal{"palette_cut_off", Cut(Patched(Pal8(1, 1, {0, 0, 0, 0}), PixelOffsetAt, 0), 12),
                messages::ReadError, TFault::Truncated},
        // 715827882 pixels make a 24-bit row of exactly 2 GiB: too large
        // even at 1 bit a pixel, and refused before the data is missed.
        Refusal{"24_bit_row_of_2_GiB", Patched(Patched(Pal8(1, 1, {0, 0}), BitCountAt, 1, 2), WidthAt, 715827882),
                messages::BitmapTooLarge, TFault::TooLarge},
        Refusal{"one_row_short_of_the_limit_but_no_data",
                Patched(Patched(Pal8(1, 1, {0, 0}), BitCountAt, 1, 2), WidthAt, 715827881), messages::ReadError,
                TFault::Truncated},
        Refusal{"store_of_many_rows_past_2_GiB", Patched(Patched(Tiny, WidthAt, 30000), HeightAt, 30000),
                messages::BitmapTooLarge, TFault::TooLarge},
        Refusal{"rle_picture_too_large_for_its_data",
                Patched(Patched(MakeBmp({.BitCount = 8, .Compression = Rle8, .Palette = {0}, .Pixels = {0, 1}}),
                                WidthAt, 20000),
                        HeightAt, 20000),
                messages::BitmapTooLarge, TFault::TooLarge}),
    [](const testing::TestParamInfo<Refusal>& row) { return std::string(row.param.Name); });

// Pixels as 0xRRGGBB, rows top to bottom.
using Picture = std::vector<std::vector<std::uint32_t>>;

// Converts to 24 bits first, so that one form of expectation serves all depths. Row(0) is the top
// row whichever way the store is laid out, so the result needs no flipping.
Picture PixelsOf(const TPixelStore& store)
{
    const TPixelStore bgr = ConvertToBgr24(store);
    Picture rows;
    for (std::int32_t y = 0; y < bgr.Height(); ++y) {
        // Taken anew for each row, which steps over the fill bytes at the end of the previous one.
        const std::uint8_t* p = bgr.Row(y);
        std::vector<std::uint32_t> row;
        // Bytes lie as blue, green, red, so the third one goes to the top: FF 00 00 becomes
        // 0x0000FF.
        for (std::int32_t x = 0; x < bgr.Width(); ++x, p += 3)
            row.push_back(std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        rows.push_back(row);
    }
    return rows;
}

struct Decoding {
    const char* Name;
    // Names the row in test output in place of its bytes.
    friend void PrintTo(const Decoding& row, std::ostream* os) { *os << row.Name; }
    std::vector<std::uint8_t> Bytes;
    // Top row first, whereas the pixel bytes of a file with positive height start with the bottom
    // row.
    Picture Expected;
};

class DecodedFile : public testing::TestWithParam<Decoding> {};

TEST_P(DecodedFile, GivesThePixels)
{
    const Decoding& c = GetParam();
    TPixelStore store;
    // The store is declared outside the macro because the assignment happens in a block of its
    // own. A refusal ends the test here instead of comparing an empty picture.
    ASSERT_NO_THROW(store = ReadBmp(c.Bytes));
    EXPECT_EQ(PixelsOf(store), c.Expected);
}

// Written as 0xRRGGBB, the form used both for the palettes given to MakeBmp and for the expected
// pictures.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;

// A 12-byte-header file: 2 by 1, 1 bit, 3-byte palette entries.
std::vector<std::uint8_t> CoreHeaderFile()
{
    // The pixels begin at 14 + 12 + 6 = 32, the value at byte 10. Width, height, planes and bit
    // count follow the header size as 16-bit fields. Palette entries are blue, green, red without
    // a fourth byte, so entry 0 is blue and entry 1 red. The pixel byte 0x40 starts with the bits
    // 0 and 1, which gives blue, then red.
    std::vector<std::uint8_t> out{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 12, 0, 0, 0,
                                  2, 0, 1, 0, 1, 0, 1, 0,
                                  0xFF, 0, 0, /**/ 0, 0, 0xFF,
                                  0x40, 0, 0, 0};
    return out;
}

// Two rows traced. In 16_bit_masks_231 the value 0x17 is 01 011 1 in bits: red 1 of 3 is 0x55,
// green 3 of 7 is 0x6D and blue 1 of 1 is 0xFF. In rle8_delta_and_end_of_bitmap the run 2, 1 puts
// two red pixels at the bottom left and leaves x at 2; 0, 2, 1, 1 moves to x 3 one row up, where
// 1, 2 writes a single green pixel. In 16_bit_default_555 the second pixel, 0x801F, has its top
// bit set, and that bit has no effect on the colour.
INSTANTIATE_TEST_SUITE_P(
    BmpReader, DecodedFile,
    testing::Values(
        // 9 pixels cross a byte; the leftmost pixel is the high bit.
        Decoding{"1_bit", MakeBmp({.Width = 9, .Height = 2, .BitCount = 1, .Palette = {K, W},
                                   .Pixels = {0x80, 0x80, 0, 0, 0xAA, 0x00, 0, 0}}),
                 {{W, K, W, K, W, K, W, K, K}, {W, K, K, K, K, K, K, K, W}}},
        Decoding{"2_bit", MakeBmp({.Width = 5, .Height = 1, .BitCount = 2, .Palette = {K, R, G, B},
                                   .Pixels = {0x1B, 0x40, 0, 0}}),
                 {{K, R, G, B, R}}},
        Decoding{"4_bit_odd_width", MakeBmp({.Width = 3, .Height = 1, .BitCount = 4, .Palette = {K, R, G},
                                             .Pixels = {0x12, 0x00, 0, 0}}),
                 {{R, G, K}}},
        // Index 5 has no entry in a 2-colour table.
        Decoding{"8_bit_index_past_palette",
                 MakeBmp({.Width = 2, .Height = 1, .BitCount = 8, .Palette = {R, G}, .Pixels = {1, 5, 0, 0}}),
                 {{G, K}}},
        Decoding{"8_bit_top_down",
                 MakeBmp({.Width = 1, .Height = -2, .BitCount = 8, .Palette = {R, G}, .Pixels = {0, 0, 0, 0, 1, 0, 0, 0}}),
                 {{R}, {G}}},
        Decoding{"core_header", CoreHeaderFile(), {{B, R}}},
        // Full-scale 5-bit channels become 255, not 248.
        Decoding{"16_bit_default_555", MakeBmp({.Width = 2, .Height = 1, .BitCount = 16,
                                                .Pixels = {0x00, 0x7C, 0x1F, 0x80}}),
                 {{R, B}}},
        // 2-3-1 bits: 1 of 3 is 85, 3 of 7 is 109 (109.29), 1 of 1 is 255.
        Decoding{"16_bit_masks_231", MakeBmp({.Width = 1, .Height = 1, .BitCount = 16, .Compression = BitFields,
                                              .Masks = {0x30, 0x0E, 0x01}, .Pixels = {0x17, 0, 0, 0}}),
                 {{0x556DFF}}},
        // A green of 10 bits: 512 of 1023 is 127.62, so 128.
        Decoding{"32_bit_wide_channel", MakeBmp({.Width = 1, .Height = 1, .BitCount = 32, .Compression = BitFields,
                                                 .Masks = {0xFF000000, 0x00FFC000, 0x000000FF},
                                                 .Pixels = {0x12, 0x00, 0x80, 0x34}}),
                 {{0x348012}}},
        Decoding{"32_bit_no_blue_bits", MakeBmp({.Width = 1, .Height = 1, .BitCount = 32, .Compression = BitFields,
                                                 .Masks = {0x00FF0000, 0x0000FF00, 0},
                                                 .Pixels = {0xFF, 0x22, 0x11, 0}}),
                 {{0x112200}}},
        Decoding{"24_bit_top_down", MakeBmp({.Width = 1, .Height = -2, .BitCount = 24,
                                             .Pixels = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}}),
                 {{B}, {R}}},
        // Bottom row: a run of 2, a delta of (1, 1); top row: one pixel at
        // x 3, then end of bitmap. Everything else stays index 0.
        Decoding{"rle8_delta_and_end_of_bitmap",
                 MakeBmp({.Width = 4, .Height = 2, .BitCount = 8, .Compression = Rle8, .Palette = {K, R, G},
                          .Pixels = {2, 1, 0, 2, 1, 1, 1, 2, 0, 1}}),
                 {{K, K, K, G}, {R, R, K, K}}},
        // An absolute run of 3 (padded to 4 bytes), then end of line.
        Decoding{"rle8_absolute_run",
                 MakeBmp({.Width = 3, .Height = 2, .BitCount = 8, .Compression = Rle8, .Palette = {K, R, G},
                          .Pixels = {0, 3, 2, 1, 2, 0, 0, 0, 3, 1, 0, 1}}),
                 {{R, R, R}, {G, R, G}}},
        // Runs alternate the two nibbles; an absolute run of 3 takes 2 bytes.
        Decoding{"rle4_runs_and_absolute",
                 MakeBmp({.Width = 5, .Height = 2, .BitCount = 4, .Compression = Rle4, .Palette = {K, R, G},
                          .Pixels = {5, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}}),
                 {{G, R, G, K, K}, {R, G, R, G, R}}},
        // Runs past the end of a row and a delta past the top are clipped.
        Decoding{"rle8_overruns_clipped",
                 MakeBmp({.Width = 2, .Height = 1, .BitCount = 8, .Compression = Rle8, .Palette = {K, R},
                          .Pixels = {255, 1, 0, 2, 0, 200, 9, 1, 0, 1}}),
                 {{R, R}}},
        // Data that ends without an end-of-bitmap keeps what was decoded.
        Decoding{"rle8_without_end", MakeBmp({.Width = 2, .Height = 1, .BitCount = 8, .Compression = Rle8,
                                              .Palette = {K, R}, .Pixels = {1, 1, 0}}),
                 {{R, K}}}),
    [](const testing::TestParamInfo<Decoding>& row) { return std::string(row.param.Name); });

TEST(BmpReader, UncompressedFilesKeepTheirDepthAndRowOrder)
{
    // The negative height is kept as a property of the 8-bit store: its rows are not turned round,
    // and the palette keeps its 2 entries instead of being filled up to 256.
    const TPixelStore topDown8 = ReadBmp(Pal8(3, -2, {R, G}));
    EXPECT_EQ(topDown8.BitsPerPixel(), 8);
    EXPECT_TRUE(topDown8.TopDown());
    EXPECT_EQ(topDown8.Stride(), 4);
    EXPECT_EQ(topDown8.Palette.size(), 2u);

    // A 24-bit store is always bottom-up: pixels are addressed that way.
    const TPixelStore topDown24 = ReadBmp(Rgb24(3, -2));
    EXPECT_EQ(topDown24.BitsPerPixel(), 24);
    EXPECT_FALSE(topDown24.TopDown());

    // Without masks, 16-bit pixels are read as 5-5-5, so the format reported is the 15-bit one.
    const TPixelStore rgb16 = ReadBmp(MakeBmp({.Width = 1, .Height = 1, .BitCount = 16, .Pixels = {0, 0, 0, 0}}));
    EXPECT_EQ(rgb16.Format(), TPixelFormat::pf15bit);
}

TEST(BmpReader, PaletteEndsWhereThePixelsBegin)
{
    // Four entries announced (0 = all 256), but the pixel offset leaves room
    // for two: the rest are black.
    std::vector<std::uint8_t> bytes = MakeBmp({.Width = 3, .Height = 1, .BitCount = 8, .Palette = {R, G, B},
                                               .Pixels = {0, 1, 2, 0}});
    // Past the two headers, 8 bytes hold two palette entries of 4 bytes each.
    bytes = Patched(bytes, PixelOffsetAt, 14 + 40 + 8);
    // Takes out the third entry, so that the pixels really start at the offset just written; left
    // in, its bytes would be read as indices.
    bytes.erase(bytes.begin() + 14 + 40 + 8, bytes.begin() + 14 + 40 + 12);
    const TPixelStore store = ReadBmp(bytes);
    EXPECT_EQ(store.Palette.size(), 2u);
    // Index 2 points past the two entries kept and comes out black, not blue as the erased entry
    // was.
    EXPECT_EQ(PixelsOf(store), (Picture{{R, G, K}}));
}

TEST(BmpReader, MoreColoursThanTheDepthIndexesAreSkipped)
{
    // All blue but for the first entry, which shows where the pixels are read from. If the reader
    // took the bytes after entry 256 as pixels, it would find FF, the blue byte of entry 257, and
    // index 255 would give blue. Red means that it went past all 300 entries.
    std::vector<std::uint32_t> palette(300, B);
    palette[0] = R;
    const TPixelStore store = ReadBmp(MakeBmp({.Width = 1, .Height = 1, .BitCount = 8, .ColorsUsed = 300,
                                              .Palette = palette, .Pixels = {0, 0, 0, 0}}));
    // An 8-bit index reaches 256 entries, so the 44 beyond them are dropped from the store.
    EXPECT_EQ(store.Palette.size(), 256u);
    EXPECT_EQ(PixelsOf(store), (Picture{{R}}));
}

} // namespace
} // namespace vell
