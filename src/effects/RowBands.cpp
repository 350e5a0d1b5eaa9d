/*
 * Splits rows into contiguous bands and runs them at once, the first on the calling thread and the
 * others on helper threads joined before returning. The thread count set beforehand is only an
 * upper limit.
 */
#include "effects/RowBands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace vell::effects {

namespace {

std::int32_t& ThreadCount() noexcept
{
    static std::int32_t count = 1;
    return count;
}

// Below this many bytes starting threads costs more than it saves.
constexpr std::size_t BytesWorthAThread = std::size_t{1} << 20;

} // namespace

std::int32_t Threads() noexcept
{
    return ThreadCount();
}

void SetThreads(std::int32_t count) noexcept
{
    ThreadCount() = std::clamp(count, 1, 64);
}

void ForRowBands(std::int32_t count, std::size_t bytesPerRow, const std::function<void(std::int32_t, std::int32_t)>& rows)
{
    const std::size_t total = static_cast<std::size_t>(std::max(count, 0)) * bytesPerRow;
    // One band per whole 2^20 bytes, at least one: 1080 rows of 5760 bytes make 6220800 bytes, so
    // at most 5 bands.
    const auto bands = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(Threads()),
                                                                       std::max<std::size_t>(1, total / BytesWorthAThread)));
    if (bands <= 1 || count < bands) {
        rows(0, count);
        return;
    }
    // Leaving the function destroys the vector, which joins the helpers; until then they use the
    // caller's function by reference.
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(bands - 1));
    const auto bandStart = [count, bands](std::int32_t band) {
        // Neighbouring bands share a bound, so no row is missed or repeated: 10 rows in 3 bands
        // split at 3 and 6.
        return static_cast<std::int32_t>(std::int64_t{count} * band / bands);
    };
    for (std::int32_t band = 1; band < bands; ++band)
        helpers.emplace_back([&rows, from = bandStart(band), to = bandStart(band + 1)] { rows(from, to); });
    rows(0, bandStart(1));
}

} // namespace vell::effects
