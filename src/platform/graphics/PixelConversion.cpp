#include "PixelConversion.h"

#include "Exceptions.h"

#include <cstring>

namespace vell {

// Placeholder until the full conversion lands: 24-bit stores only.
PixelStore ConvertToBgr24(const PixelStore& source)
{
    if (source.BitsPerPixel() != 24)
        throw EInvalidGraphic(TFault::BitCount);
    PixelStore store = PixelStore::Allocate(source.Width(), source.Height(), 24);
    for (std::int32_t y = 0; y < source.Height(); ++y)
        std::memcpy(store.Row(y), source.Row(y), static_cast<std::size_t>(source.Width()) * 3);
    return store;
}

} // namespace vell
