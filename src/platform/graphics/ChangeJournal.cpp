#include "ChangeJournal.h"

namespace vell {

namespace {
// Unique across pictures: watches, so that one from a picture since freed
// never matches a new one's, and identities.
std::atomic<std::uint64_t> Next{0};
} // namespace

TChangeJournal::TChangeJournal() noexcept : FIdentity(Next.fetch_add(1, std::memory_order_relaxed) + 1) {}

std::uint64_t TChangeJournal::Watch(std::size_t MostPixels)
{
    FWatch = Next.fetch_add(1, std::memory_order_relaxed) + 1;
    FMostPixels = MostPixels;
    FPixels.clear();
    FAny.store(false, std::memory_order_relaxed);
    return FWatch;
}

} // namespace vell
