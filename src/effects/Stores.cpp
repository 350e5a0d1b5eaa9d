/*
 * Picks cached or streamed stores by weighing a pass's bytes against the largest cache, unless a
 * process-wide held choice overrides it.
 */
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
    // A cache size of 0 gives no limit to compare with, so every pass then stays cached.
    return cache != 0 && bytes > cache ? TStores::Streamed : TStores::Cached;
}

THeldStores::THeldStores(TStores stores) noexcept
{
    Held.store(static_cast<int>(stores), std::memory_order_relaxed);
}

THeldStores::~THeldStores()
{
    // Returns to choosing by size, not to an earlier held choice, so holders do not nest.
    Held.store(BySize, std::memory_order_relaxed);
}

} // namespace vell::effects
