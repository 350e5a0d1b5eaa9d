#include "platform/threads/WorkerPool.h"

#include "platform/threads/Affinity.h"
#include "platform/threads/HelperThread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vell::threads {

namespace {

std::atomic<TStartHook>& StartHook() noexcept
{
    static std::atomic<TStartHook> hook{nullptr};
    return hook;
}

// Helper threads that sleep between passes; a pass wakes as many as it has
// parts beyond the first and waits for them.
class TPool {
public:
    ~TPool() { StopHelpers(); }

    // Returns the helpers there were.
    std::size_t EndHelpers() noexcept
    {
        if (InPart)
            return 0;
        const std::lock_guard pass(FPassMutex);
        const std::size_t ended = FHelpers.size();
        StopHelpers();
        FHelpers.clear();
        const std::lock_guard lock(FMutex);
        FStopping = false;
        return ended;
    }

    void Run(std::int32_t parts, TPartRef part) noexcept
    {
        const std::unique_lock pass(FPassMutex, std::try_to_lock);
        if (!pass.owns_lock() || InPart) {
            part(0, 1);
            return;
        }
        // Short of threads, the pass runs on those there are: any split
        // gives the same bytes.
        parts = std::min(parts, Grow(parts - 1) + 1);
        if (parts == 1) {
            part(0, 1);
            return;
        }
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
    void StopHelpers() noexcept
    {
        {
            const std::lock_guard lock(FMutex);
            FStopping = true;
        }
        FWake.notify_all();
        for (const os::TThreadHandle helper : FHelpers)
            os::JoinThread(helper);
    }

    // Starts helpers until there are `helpers` and returns how many there
    // are: fewer when the system refuses a thread (out of threads, or of
    // address space for its stack), and the next pass that wants more asks
    // again.
    std::int32_t Grow(std::int32_t helpers) noexcept
    {
        try {
            // Room first: a thread once started must find its place, or
            // it could never be joined.
            FHelpers.reserve(static_cast<std::size_t>(helpers));
            while (static_cast<std::int32_t>(FHelpers.size()) < helpers) {
                const auto index = static_cast<std::int32_t>(FHelpers.size()) + 1;
                TStart& start = FStarts[static_cast<std::size_t>(index)];
                start.Pool = this;
                start.Index = index;
                {
                    const std::lock_guard lock(FMutex);
                    start.Seen = FGeneration;
                }
                if (const TStartHook hook = StartHook().load())
                    hook();
                FHelpers.push_back(os::StartThread(&TPool::Begin, &start));
            }
        } catch (...) {
            // Whatever refused the thread, the pass goes on without it.
        }
        return static_cast<std::int32_t>(FHelpers.size());
    }

    // What a helper starts from: the pass it has seen already, so that it
    // cannot miss one that begins before it first waits.
    struct TStart {
        TPool* Pool = nullptr;
        std::int32_t Index = 0;
        std::uint64_t Seen = 0;
    };

    static void Begin(void* start)
    {
        const TStart& from = *static_cast<const TStart*>(start);
        from.Pool->Serve(from.Index, from.Seen);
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
    std::array<TStart, MaxThreads> FStarts{};
    std::vector<os::TThreadHandle> FHelpers;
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
    std::int32_t cores = os::AffinityCores();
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

void EndHelpers() noexcept
{
    (void)Pool().EndHelpers();
}

bool FewerThreads() noexcept
{
    const std::int32_t count = Count();
    SetCount(count / 2);
    return Pool().EndHelpers() > 0 || count > 1;
}

void SetStartHook(TStartHook hook) noexcept
{
    StartHook().store(hook);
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
