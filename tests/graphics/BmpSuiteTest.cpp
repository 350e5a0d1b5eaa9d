// The BMP Suite: good files decode to the suite's own reference pictures,
// bad ones fail cleanly, questionable ones are read or refused as listed.

#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/graphics/PixelConversion.h"
#include "support/BmpBytes.h"
#include "support/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vell {
namespace {

namespace fs = std::filesystem;

const fs::path SuiteDir{VELL_BMPSUITE_DIR};

struct Reference {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::string> Digests; // any one of them is a match
};

// file -> the suite's own digests ("suite" column of DIGESTS.txt).
std::map<std::string, Reference> LoadReferences()
{
    std::map<std::string, Reference> references;
    std::ifstream in(SuiteDir / "DIGESTS.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file, pillow, magick, suite;
        Reference row;
        fields >> file >> row.Width >> row.Height >> pillow >> magick >> suite;
        Reference& entry = references[file];
        entry.Width = row.Width;
        entry.Height = row.Height;
        if (suite != "-")
            entry.Digests.push_back(suite);
    }
    return references;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SuiteDir / folder))
        if (entry.path().extension() == ".bmp")
            names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Rows top to bottom, B, G, R, no padding: the digest's form.
std::string DigestOf(const TPixelStore& picture)
{
    test::Sha256 hash;
    for (std::int32_t y = 0; y < picture.Height(); ++y)
        hash.Update({picture.Row(y), static_cast<std::size_t>(picture.Width()) * 3});
    return hash.HexDigest();
}

TPixelStore Decode(const std::string& name)
{
    const std::vector<std::uint8_t> bytes = test::ReadFile(SuiteDir / name);
    return ConvertToBgr24(ReadBmp(bytes));
}

bool IsLayerMessage(const std::string& text)
{
    return text == messages::InvalidBitmap || text == messages::ReadError || text == messages::BitmapTooLarge;
}

TEST(Sha256, KnownVectors)
{
    const std::string abc = "abc";
    EXPECT_EQ(test::Sha256Hex({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding needs a second block.
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(test::Sha256Hex({reinterpret_cast<const std::uint8_t*>(two.data()), two.size()}),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(BmpSuite, EveryGoodFileDecodesToTheReferencePicture)
{
    const auto references = LoadReferences();
    const auto files = FilesIn("g");
    ASSERT_EQ(files.size(), 27u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const auto reference = references.find(name);
        ASSERT_NE(reference, references.end());
        ASSERT_FALSE(reference->second.Digests.empty());
        TPixelStore picture;
        ASSERT_NO_THROW(picture = Decode(name));
        EXPECT_EQ(picture.Width(), reference->second.Width);
        EXPECT_EQ(picture.Height(), reference->second.Height);
        EXPECT_EQ(picture.BitsPerPixel(), 24);
        EXPECT_FALSE(picture.TopDown());
        EXPECT_EQ(DigestOf(picture), reference->second.Digests.front());
    }
}

TEST(BmpSuite, EveryBadFileIsRefusedCleanlyOrReadSafely)
{
    for (const std::string& name : FilesIn("b")) {
        SCOPED_TRACE(name);
        try {
            const TPixelStore picture = Decode(name);
            EXPECT_EQ(picture.BitsPerPixel(), 24);
        } catch (const Exception& e) {
            EXPECT_TRUE(IsLayerMessage(e.Message())) << e.Message();
        }
    }
}

// The files we refuse, and the check that refuses each.
const std::map<std::string, TFault> RefusedQuestionable = {
    {"q/pal1huffmsb.bmp", TFault::Compression},  // OS/2 Huffman 1-D
    {"q/rgb24jpeg.bmp", TFault::Compression},    // embedded JPEG
    {"q/rgb24png.bmp", TFault::Compression},     // embedded PNG
    {"q/rgb24rle24.bmp", TFault::Compression},   // OS/2 RLE24
    {"q/rgba64.bmp", TFault::BitCount},          // 64 bits a pixel
};

// Files we read whose pictures differ from the suite's reference: channels
// wider than 8 bits are scaled by the same rounded v × 255 / max as the
// narrow ones, where the suite's pictures were made another way.
const std::set<std::string> DifferFromReference = {
    "q/rgb32-111110.bmp", // the reference is the 8-bit original, which 11-bit values do not all round back to
    "q/rgb32-7187.bmp",   // the reference replicates the 7-bit channels' bits
};

TEST(BmpSuite, QuestionableFilesAreReadOrRefusedAsListed)
{
    const auto references = LoadReferences();
    for (const std::string& name : FilesIn("q")) {
        SCOPED_TRACE(name);
        const auto refused = RefusedQuestionable.find(name);
        try {
            const TPixelStore picture = Decode(name);
            EXPECT_EQ(refused, RefusedQuestionable.end()) << "read, but listed as refused";
            EXPECT_EQ(picture.BitsPerPixel(), 24);
            const auto reference = references.find(name);
            ASSERT_NE(reference, references.end());
            EXPECT_EQ(picture.Width(), reference->second.Width);
            EXPECT_EQ(picture.Height(), reference->second.Height);
            const auto& digests = reference->second.Digests;
            if (!digests.empty() && !DifferFromReference.contains(name)) {
                EXPECT_NE(std::find(digests.begin(), digests.end(), DigestOf(picture)), digests.end());
            }
        } catch (const Exception& e) {
            ASSERT_NE(refused, RefusedQuestionable.end()) << "refused: " << e.Message();
            EXPECT_EQ(e.Fault(), refused->second) << e.Message();
            EXPECT_TRUE(IsLayerMessage(e.Message()));
        }
    }
}

} // namespace
} // namespace vell
