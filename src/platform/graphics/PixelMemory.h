#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vell {

namespace limits {
// Stores from this size on are mapped on their own, on 2 MiB boundaries
// and with huge pages asked for: a picture of a few megabytes then takes a
// handful of page faults instead of thousands, and the rounding up to whole
// huge pages costs under half the store.
inline constexpr std::size_t HugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t MappedStoreBytes = 2 * HugePageBytes;
} // namespace limits

// Frees what AllocatePixels gave, by the size it was asked for.
struct TPixelMemoryFree {
    std::size_t Size = 0;
    void operator()(std::uint8_t* Bytes) const noexcept;
};

using TPixelMemory = std::unique_ptr<std::uint8_t[], TPixelMemoryFree>;

// Size bytes for a pixel store, zero-filled when Zeroed (a fresh mapping is
// zero already). Where the system has no huge pages the store gets ordinary
// ones, silently. Throws std::bad_alloc.
TPixelMemory AllocatePixels(std::size_t Size, bool Zeroed);

// For tests: called with the size before each store is allocated, whatever
// its form. A hook that throws std::bad_alloc stands for memory that has
// run out. nullptr for none.
using TAllocationHook = void (*)(std::size_t Size);
void SetAllocationHook(TAllocationHook Hook) noexcept;

} // namespace vell
