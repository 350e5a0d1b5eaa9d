/*
 * Takes pixel stores from the heap when small and from mapped pages when large; the deleter keeps
 * the requested size and repeats the comparison to pick the matching release.
 */
#include "PixelMemory.h"

#include "PageMemory.h"

#include <atomic>

namespace vell {

void TPixelMemoryFree::operator()(std::uint8_t* bytes) const noexcept
{
    // Must mirror the test in AllocatePixels: 4194304 bytes are mapped, 4194303 come from new[].
    if (Size >= limits::MappedStoreBytes)
        os::UnmapPages(bytes, Size);
    else
        delete[] bytes;
}

namespace {

std::atomic<TAllocationHook>& AllocationHook() noexcept
{
    static std::atomic<TAllocationHook> hook{nullptr};
    return hook;
}

} // namespace

void SetAllocationHook(TAllocationHook hook) noexcept
{
    AllocationHook().store(hook);
}

TPixelMemory AllocatePixels(std::size_t size, bool zeroed)
{
    if (const TAllocationHook hook = AllocationHook().load())
        hook(size);
    if (size < limits::MappedStoreBytes)
        return TPixelMemory(zeroed ? new std::uint8_t[size]() : new std::uint8_t[size], TPixelMemoryFree{size});
    return TPixelMemory(os::MapPages(size), TPixelMemoryFree{size});
}

} // namespace vell
