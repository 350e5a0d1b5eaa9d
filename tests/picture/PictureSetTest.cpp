// Loading the four pictures: each is converted to 24 bits, and the first
// failure leaves the picture that failed empty and those after it absent.

#include "picture/PictureSet.h"
#include "platform/graphics/Exceptions.h"
#include "support/BmpBytes.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

// Writes one small file per loadable picture into a scratch directory that lasts as long as the
// test. The three files differ in bit depth (8, 24 and 1), so a loader that skipped the conversion
// would be caught. Work has no file of its own.
class PictureSetFiles : public testing::Test {
protected:
    PictureSetFiles()
    {
        // All eight pixel bytes are index 0, so the whole picture has the single palette colour,
        // red 0x10, green 0x20, blue 0x30. Eight bytes make two rows of four.
        Files.Landscape = Put("landscape.bmp", test::MakeBmp({.Width = 4, .Height = 2, .BitCount = 8,
                                                              .Palette = {0x102030}, .Pixels = std::vector<std::uint8_t>(8)}));
        Files.Leafs = Put("leafs.bmp", test::MakeBmp({.Width = 4, .Height = 2, .Pixels = std::vector<std::uint8_t>(24)}));
        // A row of two 1-bit pixels needs one byte but is padded to four, which gives eight bytes
        // for two rows.
        Files.Lens = Put("lens.bmp", test::MakeBmp({.Width = 2, .Height = 2, .BitCount = 1, .Palette = {0, 0xFFFFFF},
                                                    .Pixels = std::vector<std::uint8_t>(8)}));
    }
    // An existing file of the same name is truncated, so a name can be reused with new content.
    // Returns the full path in the form the loader takes.
    std::string Put(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = Dir.Path() / name;
        test::WriteFile(path, bytes);
        return path.string();
    }
    test::TempDir Dir;
    TPictureFiles Files;
};

TEST_F(PictureSetFiles, LoadsEveryPictureAt24Bits)
{
    TPictureSet pictures;
    LoadPictureSet(pictures, Files);
    for (const TRastrum* picture : {pictures.Landscape.get(), pictures.Leafs.get(), pictures.Work.get(),
                                    pictures.Lens.get()}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->PixelFormat(), TPixelFormat::pf24bit);
        // Conversion may replace the store, so the remembered address of row 0 has to match one
        // computed afresh.
        EXPECT_EQ(picture->ScanLine0(), picture->ScanLine(0));
    }
    // Work carries the landscape's pixels in a store of its own; sharing one would let changes to
    // Work spoil the landscape.
    EXPECT_NE(pictures.Work->ScanLine0(), pictures.Landscape->ScanLine0());
    TPixel24 pixel;
    pictures.Work->ReadPixel(3, 1, pixel);
    // TPixel24 lists blue first, so palette entry 0x102030 reads back as 0x30, 0x20, 0x10.
    EXPECT_EQ(pixel, (TPixel24{0x30, 0x20, 0x10}));
}

TEST_F(PictureSetFiles, TheFirstFailureStopsTheLoading)
{
    // The loading order is landscape, leafs, work, lens. A missing lens therefore leaves three
    // pictures loaded although only two files were read.
    const struct {
        const char* Name;
        std::string TPictureFiles::*File;
        int Loaded; // pictures loaded before the one that failed
    } cases[] = {
        {"landscape", &TPictureFiles::Landscape, 0},
        {"leafs", &TPictureFiles::Leafs, 1},
        {"lens", &TPictureFiles::Lens, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPictureFiles files = Files;
        // The pointer to member replaces one path in a fresh copy of the good ones, so each case
        // has a single failure.
        files.*c.File = (Dir.Path() / "missing.bmp").string();
        TPictureSet pictures;
        EXPECT_THROW(LoadPictureSet(pictures, files), EFOpenError);
        const TRastrum* order[] = {pictures.Landscape.get(), pictures.Leafs.get(), pictures.Work.get(),
                                   pictures.Lens.get()};
        for (int i = 0; i < 4; ++i) {
            if (i < c.Loaded) {
                ASSERT_NE(order[i], nullptr);
                EXPECT_FALSE(order[i]->Empty());
            } else if (i == c.Loaded) {
                // The failing picture's object exists but holds no pixels, while later ones are
                // still null. Code that runs after a failure must tell the two states apart.
                ASSERT_NE(order[i], nullptr);
                EXPECT_TRUE(order[i]->Empty());
            } else {
                EXPECT_EQ(order[i], nullptr);
            }
        }
    }
}

TEST_F(PictureSetFiles, TheFailureNamesItsFileAndKeepsItsOwnMessage)
{
    // The messages separate two failures: a wrong signature is reported as an invalid bitmap,
    // while a file that starts with "BM" but ends inside its header is a read error.
    const struct {
        const char* Name;
        std::string TPictureFiles::*File;
        std::vector<std::uint8_t> Content;
        const char* Message;
    } cases[] = {
        {"landscape not a bitmap", &TPictureFiles::Landscape, {'G', 'I', 'F', '8'}, "Bitmap image is not valid"},
        {"leafs cut short", &TPictureFiles::Leafs, {'B', 'M', 0, 0}, "Stream read error"},
        {"lens not a bitmap", &TPictureFiles::Lens, {'P', 'K'}, "Bitmap image is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPictureFiles files = Files;
        files.*c.File = Put("spoilt.bmp", c.Content);
        TPictureSet pictures;
        try {
            LoadPictureSet(pictures, files);
            // Reached only if no exception was thrown; without it a load that wrongly succeeded
            // would pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const Exception& error) {
            // The error must carry the path exactly as it was given to the loader.
            EXPECT_EQ(error.FileName(), files.*c.File);
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

} // namespace
} // namespace vell
