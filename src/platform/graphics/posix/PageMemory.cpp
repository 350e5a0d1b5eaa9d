#include "platform/graphics/PageMemory.h"

#include "platform/graphics/PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace vell::os {

namespace {

std::size_t MappedLength(std::size_t size) noexcept
{
    return (size + limits::HugePageBytes - 1) / limits::HugePageBytes * limits::HugePageBytes;
}

// Maps Length bytes starting on a huge-page boundary: map a huge page more,
// then give back the parts before and after the aligned run.
std::uint8_t* MapAligned(std::size_t length)
{
    const std::size_t spare = limits::HugePageBytes;
    void* const mapped = ::mmap(nullptr, length + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* const start = static_cast<std::uint8_t*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (limits::HugePageBytes - address % limits::HugePageBytes) % limits::HugePageBytes;
    if (head > 0)
        ::munmap(start, head);
    ::munmap(start + head + length, spare - head);
    return start + head;
}

} // namespace

std::uint8_t* MapPages(std::size_t size, TPageSize pages)
{
    const std::size_t length = MappedLength(size);
    std::uint8_t* const bytes = MapAligned(length);
    // Only hints: a kernel without transparent huge pages refuses them, and
    // the store works the same on ordinary pages. Small pages are refused
    // outright, since a system set to "always" would give huge ones unasked.
    // Linux's own; other systems give large mappings large pages of their
    // own accord or not.
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    (void)::madvise(bytes, length, pages == TPageSize::Small ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
#else
    (void)pages;
#endif
    return bytes;
}

void UnmapPages(std::uint8_t* bytes, std::size_t size) noexcept
{
    ::munmap(bytes, MappedLength(size));
}

} // namespace vell::os
