#include "effects/Stores.h"

#include "platform/graphics/ProcessorCache.h"

#include <atomic>

namespace vell::effects {

namespace {

// Cached, Streamed, or by size.
constexpr int BySize = -1;
std::atomic<int> Held{BySize};

} // namespace

TStores StoresFor(std::size_t bytes) noexcept
{
    if (const int held = Held.load(std::memory_order_relaxed); held != BySize)
        return static_cast<TStores>(held);
    const std::size_t cache = LargestCacheBytes();
    return cache != 0 && bytes > cache ? TStores::Streamed : TStores::Cached;
}

void HoldStores(std::optional<TStores> stores) noexcept
{
    Held.store(stores ? static_cast<int>(*stores) : BySize, std::memory_order_relaxed);
}

} // namespace vell::effects
