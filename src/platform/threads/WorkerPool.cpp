#include "platform/threads/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vell::threads {

namespace {

// Helper threads that sleep between passes; a pass wakes as many as it has
// parts beyond the first and waits for them.
class TPool {
public:
    ~TPool()
    {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_all();
        FHelpers.clear();
    }

    void Run(std::int32_t parts, TPartRef part) noexcept
    {
        const std::unique_lock pass(FPassMutex, std::try_to_lock);
        if (!pass.owns_lock() || InPart) {
            part(0, 1);
            return;
        }
        Grow(parts - 1);
        {
            const std::lock_guard lock(FMutex);
            FPart = &part;
            FParts = parts;
            FRemaining = parts - 1;
            ++FGeneration;
        }
        FWake.notify_all();
        InPart = true;
        part(0, parts);
        InPart = false;
        std::unique_lock lock(FMutex);
        FDone.wait(lock, [this] { return FRemaining == 0; });
        FPart = nullptr;
    }

private:
    void Grow(std::int32_t helpers)
    {
        while (static_cast<std::int32_t>(FHelpers.size()) < helpers) {
            const auto index = static_cast<std::int32_t>(FHelpers.size()) + 1;
            std::uint64_t seen = 0;
            {
                const std::lock_guard lock(FMutex);
                seen = FGeneration;
            }
            FHelpers.emplace_back([this, index, seen] { Serve(index, seen); });
        }
    }

    void Serve(std::int32_t index, std::uint64_t seen)
    {
        for (;;) {
            const TPartRef* part = nullptr;
            std::int32_t parts = 0;
            {
                std::unique_lock lock(FMutex);
                FWake.wait(lock, [&] { return FStopping || FGeneration != seen; });
                if (FStopping)
                    return;
                seen = FGeneration;
                if (index >= FParts)
                    continue;
                part = FPart;
                parts = FParts;
            }
            InPart = true;
            (*part)(index, parts);
            InPart = false;
            bool last = false;
            {
                const std::lock_guard lock(FMutex);
                last = --FRemaining == 0;
            }
            if (last)
                FDone.notify_one();
        }
    }

    static thread_local bool InPart;

    std::mutex FPassMutex;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::condition_variable FDone;
    const TPartRef* FPart = nullptr;
    std::int32_t FParts = 0;
    std::int32_t FRemaining = 0;
    std::uint64_t FGeneration = 0;
    bool FStopping = false;
    std::vector<std::jthread> FHelpers;
};

thread_local bool TPool::InPart = false;

TPool& Pool()
{
    static TPool pool;
    return pool;
}

std::atomic<std::int32_t>& Current() noexcept
{
    static std::atomic<std::int32_t> count{DefaultCount()};
    return count;
}

} // namespace

std::int32_t DefaultCount() noexcept
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::int32_t cores = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
    if (cores <= 0)
        cores = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, DefaultCap);
}

std::int32_t Count() noexcept
{
    return Current().load(std::memory_order_relaxed);
}

void SetCount(std::int32_t count) noexcept
{
    Current().store(std::clamp(count, 1, MaxThreads), std::memory_order_relaxed);
}

void RunTogether(std::int32_t parts, TPartRef part) noexcept
{
    parts = std::clamp(parts, 1, Count());
    if (parts == 1) {
        part(0, 1);
        return;
    }
    Pool().Run(parts, part);
}

} // namespace vell::threads
