#pragma once

#include <cstdint>

// Allocations that fail on request, for a program that links
// FailingAllocation.cpp: it replaces the global operator new and delete
// (every form but the aligned ones, which keep the library's own pair) and
// hooks the pixel stores' allocator, so that both count. Only the thread
// that armed counts: a toolkit's own threads never see a failure.
namespace vell::test {

// Counts allocations on this thread from now on; the FailAt-th (from 1)
// throws std::bad_alloc, or for the nothrow forms gives nullptr. 0 counts
// without failing.
void ArmAllocations(std::int64_t FailAt) noexcept;
// Stops counting; returns the allocations counted since ArmAllocations.
std::int64_t DisarmAllocations() noexcept;

// Armed for its lifetime; Count() says how many were made so far.
class TArmedAllocations {
public:
    explicit TArmedAllocations(std::int64_t FailAt) noexcept { ArmAllocations(FailAt); }
    TArmedAllocations(const TArmedAllocations&) = delete;
    TArmedAllocations& operator=(const TArmedAllocations&) = delete;
    ~TArmedAllocations() { Count(); }
    std::int64_t Count() noexcept
    {
        if (!FDone) {
            FCount = DisarmAllocations();
            FDone = true;
        }
        return FCount;
    }

private:
    std::int64_t FCount = 0;
    bool FDone = false;
};

// Runs Run(FailAt) for FailAt = 1, 2, ... until a run makes fewer than
// FailAt allocations (so that its FailAt-th never came), each run arming
// and checking for itself; returns the allocation points, every one of
// which a run failed. Stops at Most, reported by a failed check.
template <typename F>
std::int64_t EveryAllocationFailed(F&& Run, std::int64_t Most = 20000)
{
    for (std::int64_t failAt = 1; failAt <= Most; ++failAt)
        if (Run(failAt) < failAt)
            return failAt - 1;
    return -1;
}

} // namespace vell::test
