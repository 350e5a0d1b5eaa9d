#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vell {

// One pixel of a picture, by column and row.
struct TPixelAt {
    std::int32_t X;
    std::int32_t Y;
};

// What has changed in a picture since whoever shows it last looked: either
// anything at all, or a short list of single pixels. A window that watches
// the picture it shows then redraws only those pixels.
//
// Every access that hands out writable pixels counts as a change of
// anything, from any thread; only a writer that names its pixels one by
// one, on the thread that shows the picture, keeps the list.
class TChangeJournal {
public:
    void AnyChange() noexcept
    {
        FAny.store(true, std::memory_order_relaxed);
        Step();
    }

    // Single pixels change. Listed while someone watches and the list stays
    // short enough; otherwise anything may have changed.
    void PixelsChange(std::span<const TPixelAt> Pixels)
    {
        Step();
        if (FWatch == 0 || FAny.load(std::memory_order_relaxed) || Pixels.size() > FMostPixels - FPixels.size()) {
            Forget();
            return;
        }
        FPixels.insert(FPixels.end(), Pixels.begin(), Pixels.end());
    }

    // Whether someone watches, so that listing pixels is worth a writer's while.
    bool Watched() const noexcept { return FWatch != 0; }

    // Starts a new watch and forgets everything before it. The token it
    // returns names the watch; the list holds at most MostPixels.
    std::uint64_t Watch(std::size_t MostPixels);

    // The pixels changed since the watch Token began, or nothing when
    // anything may have changed, or when another watch has begun since.
    std::span<const TPixelAt> PixelsSince(std::uint64_t Token, bool& Known) const noexcept
    {
        Known = Token != 0 && Token == FWatch && !FAny.load(std::memory_order_relaxed);
        return Known ? std::span<const TPixelAt>(FPixels) : std::span<const TPixelAt>();
    }

    TChangeJournal() noexcept;

    // A number that differs from any earlier one read of it after each
    // change: equal numbers mean no change between the two readings.
    std::uint64_t Version() const noexcept { return FVersion.load(std::memory_order_relaxed); }
    // A number no other journal has had, so that a picture made where a
    // freed one was is never taken for it.
    std::uint64_t Identity() const noexcept { return FIdentity; }

private:
    void Forget() noexcept
    {
        AnyChange();
        FPixels.clear();
    }

    // Not one atomic step, for the writers on several threads: each stores
    // one more than some value it read, so that after a reading every store
    // lies above it, which is all Version promises.
    void Step() noexcept { FVersion.store(FVersion.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    std::atomic<bool> FAny{true};
    std::atomic<std::uint64_t> FVersion{0};
    std::uint64_t FIdentity;
    std::uint64_t FWatch = 0;
    std::size_t FMostPixels = 0;
    std::vector<TPixelAt> FPixels;
};

} // namespace vell
