#include "PixelMemory.h"

#include "PageMemory.h"

namespace vell {

void TPixelMemoryFree::operator()(std::uint8_t* bytes) const noexcept
{
    if (Size >= limits::MappedStoreBytes)
        os::UnmapPages(bytes, Size);
    else
        delete[] bytes;
}

TPixelMemory AllocatePixels(std::size_t size, bool zeroed)
{
    if (size < limits::MappedStoreBytes)
        return TPixelMemory(zeroed ? new std::uint8_t[size]() : new std::uint8_t[size], TPixelMemoryFree{size});
    return TPixelMemory(os::MapPages(size, ActivePageSize()), TPixelMemoryFree{size});
}

} // namespace vell
