#include "effects/Noise.h"

#include "effects/Random.h"
#include "picture/Rastrum.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vell {

namespace {

// The generator k steps ahead: state x (A^k) + (A^(k-1) + ... + 1), so the
// five draws of a pixel come from one state without waiting on each other.
struct TJump {
    std::uint32_t Multiplier;
    std::uint32_t Increment;
};

constexpr std::array<TJump, noise::DrawsPerPixel + 1> MakeJumps()
{
    std::array<TJump, noise::DrawsPerPixel + 1> jumps{};
    jumps[0] = {1u, 0u};
    for (std::size_t k = 1; k < jumps.size(); ++k)
        jumps[k] = {jumps[k - 1].Multiplier * RandomMultiplier, jumps[k - 1].Increment * RandomMultiplier + 1u};
    return jumps;
}

constexpr auto Jumps = MakeJumps();

inline std::uint32_t Ahead(std::uint32_t state, std::size_t k) noexcept
{
    return state * Jumps[k].Multiplier + Jumps[k].Increment;
}

inline std::uint32_t Scale(std::uint32_t state, std::uint32_t n) noexcept
{
    return static_cast<std::uint32_t>((std::uint64_t{state} * n) >> 32);
}

// Pixels whose draws are taken, and whose addresses are fetched, before the
// first of them is written: enough scattered writes in flight to cover a
// trip to memory. A power of two, for the ring below.
constexpr std::int32_t Lookahead = 64;

// One pixel drawn ahead: where it goes (null outside Work) and its colour.
struct TDrawn {
    std::uint8_t* At;
    std::uint8_t Blue, Green, Red;
};

// The tick's draws and writes; Listing, each pixel written also goes to
// `listed`. Returns how many pixels were written.
template <bool Listing>
std::size_t DrawAndWrite(const TRastrum& Landscape, TRastrum& Work, TPixelAt* listed) noexcept
{
    // The draws are taken even where a pixel would fall outside Work (an
    // empty Work, one smaller than Landscape), so a tick always moves the
    // sequence on by the same count.
    const auto width = static_cast<std::uint32_t>(Landscape.Width());
    const auto height = static_cast<std::uint32_t>(Landscape.Height());
    // An empty landscape draws 0 for every position; it writes nothing then.
    const auto workWidth = std::min(width, static_cast<std::uint32_t>(Work.Width()));
    const auto workHeight = std::min(height, static_cast<std::uint32_t>(Work.Height()));
    std::uint32_t state = RandSeed;
    std::size_t writes = 0;
    const auto draw = [&]() noexcept {
        const std::uint32_t x = Scale(Ahead(state, 1), width);
        const std::uint32_t y = Scale(Ahead(state, 2), height);
        // Random(256) is the top byte of the new state.
        const auto blue = static_cast<std::uint8_t>(Ahead(state, 3) >> 24);
        const auto red = static_cast<std::uint8_t>(Ahead(state, 4) >> 24);
        const auto green = static_cast<std::uint8_t>(Ahead(state, 5) >> 24);
        state = Ahead(state, 5);
        std::uint8_t* at = nullptr;
        if (x < workWidth && y < workHeight) {
            at = Work.PixelToChange(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            __builtin_prefetch(at, 1);
            if constexpr (Listing)
                listed[writes] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
            ++writes;
        }
        return TDrawn{at, blue, green, red};
    };
    // The writes keep the order of the draws, so that of two pixels drawn
    // at one place the later one stays.
    std::array<TDrawn, Lookahead> ring{};
    const std::int32_t total = noise::PixelsPerTick;
    const std::int32_t lead = std::min(Lookahead, total);
    for (std::int32_t i = 0; i < lead; ++i)
        ring[static_cast<std::size_t>(i)] = draw();
    for (std::int32_t i = 0; i < total; ++i) {
        TDrawn& slot = ring[static_cast<std::size_t>(i) & (Lookahead - 1)];
        if (slot.At) {
            slot.At[0] = slot.Blue;
            slot.At[1] = slot.Green;
            slot.At[2] = slot.Red;
        }
        if (i + Lookahead < total)
            slot = draw();
    }
    RandSeed = state;
    return writes;
}

} // namespace

void Noise(const TRastrum* Landscape, TRastrum* Work)
{
    if (!Landscape || !Work)
        return;
    TChangeJournal& changes = Work->Changes();
    if (!changes.Listening(*Work)) {
        if (DrawAndWrite<false>(*Landscape, *Work, nullptr) > 0)
            Work->PixelsChanged();
        return;
    }
    const std::span<TPixelAt> room = changes.Room(static_cast<std::size_t>(noise::PixelsPerTick));
    const std::uint64_t before = Work->Version();
    const std::size_t writes = DrawAndWrite<true>(*Landscape, *Work, room.data());
    if (writes > 0)
        Work->PixelsChanged();
    changes.PixelsChanged(*Work, before, room.first(writes));
}

} // namespace vell
