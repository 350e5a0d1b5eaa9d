/*
 * Sizes, allocates and names pixel stores. Both allocators go through Layout, which refuses a size
 * past the limit before memory is taken, then fixes stride and byte count. Format works the name
 * out from depth and masks at each call, so it follows later changes to Masks.
 */
#include "PixelStore.h"

#include "Exceptions.h"

#include <algorithm>

namespace vell {

bool FitsStoreLimit(std::int64_t width, std::int64_t height, int bitsPerPixel) noexcept
{
    // Dimensions are bounded first so that the products below cannot overflow.
    if (width < 0 || height < 0 || width > limits::MaxStoreBytes || height > limits::MaxStoreBytes)
        return false;
    // Shallow stores are measured at 24 bits, so that converting them later cannot pass the limit.
    const int widest = std::max(bitsPerPixel, 24);
    const std::int64_t rowBytes = RowBytes(width, widest);
    // Dividing the limit avoids the product; a height of 0 is let through first, as it cannot
    // divide.
    return height == 0 || rowBytes <= limits::MaxStoreBytes / height;
}

TPixelStore TPixelStore::Layout(std::int32_t width, std::int32_t height, int bitsPerPixel, bool topDown)
{
    if (!FitsStoreLimit(width, height, bitsPerPixel))
        throw EBitmapTooLarge();
    TPixelStore store;
    store.FWidth = width;
    store.FHeight = height;
    store.FBitsPerPixel = bitsPerPixel;
    store.FTopDown = topDown;
    // 5 pixels at 24 bits make 120 bits, raised to 4 words, 16 bytes.
    store.FStride = static_cast<std::int32_t>(RowBytes(width, bitsPerPixel));
    store.FSize = static_cast<std::size_t>(store.FStride) * static_cast<std::size_t>(height);
    return store;
}

TPixelStore TPixelStore::Allocate(std::int32_t width, std::int32_t height, int bitsPerPixel, bool topDown)
{
    TPixelStore store = Layout(width, height, bitsPerPixel, topDown);
    // A store of 0 bytes takes no memory and Data() stays null.
    if (store.FSize > 0)
        store.FBits = AllocatePixels(store.FSize, true);
    return store;
}

TPixelStore TPixelStore::AllocateForOverwrite(std::int32_t width, std::int32_t height, int bitsPerPixel, bool topDown)
{
    TPixelStore store = Layout(width, height, bitsPerPixel, topDown);
    if (store.FSize > 0)
        store.FBits = AllocatePixels(store.FSize, false);
    return store;
}

TPixelFormat TPixelStore::Format() const noexcept
{
    switch (FBitsPerPixel) {
    case 0: return TPixelFormat::pfDevice;
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    case 16:
        // A 16-bit store whose Masks were never set matches neither layout and ends as pfCustom.
        if (SameColours(Masks, masks::Rgb555)) return TPixelFormat::pf15bit;
        if (SameColours(Masks, masks::Rgb565)) return TPixelFormat::pf16bit;
        return TPixelFormat::pfCustom;
    case 24: return TPixelFormat::pf24bit;
    case 32:
        if (SameColours(Masks, masks::Rgb888)) return TPixelFormat::pf32bit;
        return TPixelFormat::pfCustom;
    default: return TPixelFormat::pfCustom;
    }
}

} // namespace vell
