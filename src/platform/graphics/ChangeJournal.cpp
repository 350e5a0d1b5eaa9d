#include "ChangeJournal.h"

namespace vell {

std::uint64_t TChangeJournal::Watch(std::size_t MostPixels)
{
    // Tokens are unique across pictures, so that one from a picture since
    // freed never matches a new one's.
    static std::atomic<std::uint64_t> next{0};
    FWatch = next.fetch_add(1, std::memory_order_relaxed) + 1;
    FMostPixels = MostPixels;
    FPixels.clear();
    FAny.store(false, std::memory_order_relaxed);
    return FWatch;
}

} // namespace vell
