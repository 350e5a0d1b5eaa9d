// Feeds arbitrary bytes to the BMP reader and converts what it accepts.
// Seed it with the BMP Suite:
//   build-fuzz/fuzz/fuzz_bmp_reader build-fuzz/corpus tests/data/bmpsuite/{g,q,b}

#include "platform/graphics/bmp/BmpReader.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/PixelConversion.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {
constexpr std::int64_t MaxConvertedPixels = std::int64_t{1} << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const vell::TPixelStore store = vell::ReadBmp(std::span(data, size));
        // An RLE file may announce millions of blank pixels in a few bytes;
        // converting those finds nothing a small picture would not, and
        // would slow the search a hundredfold.
        if (std::int64_t{store.Width()} * store.Height() > MaxConvertedPixels)
            return 0;
        const vell::TPixelStore converted = vell::ConvertToBgr24(store);
        // Touch the last byte so that a short store shows under ASan.
        if (converted.Size() > 0) {
            volatile std::uint8_t last = converted.Data()[converted.Size() - 1];
            (void)last;
        }
    } catch (const vell::Exception&) {
        // Refusing a file is a fine outcome; only crashes count.
    }
    return 0;
}
