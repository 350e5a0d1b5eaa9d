#include "platform/graphics/KernelSets.h"

#include <atomic>
#include <cstdlib>

namespace vell {

namespace {

// Whether the processor runs the set's instructions; this file is built
// without AVX2's flags, so that asking is safe on any processor.
bool ProcessorRuns(TKernelSet set) noexcept
{
    switch (set) {
    case TKernelSet::Portable:
        return true;
    case TKernelSet::Avx2:
#ifdef VELL_AVX2_KERNELS
        // GCC and Clang alike, on Linux and on Windows; the first call may
        // come before the run-time library's own constructors.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

std::atomic<TKernelSet>& Active() noexcept
{
    static std::atomic<TKernelSet> active{ChooseKernelSet(std::getenv(KernelsVariable))};
    return active;
}

} // namespace

std::span<const TKernelSet> AvailableKernelSets() noexcept
{
    static const auto available = [] {
        struct {
            std::array<TKernelSet, KernelSetCount> Sets{};
            std::size_t Count = 0;
        } held;
        for (std::size_t i = 0; i < KernelSetCount; ++i)
            if (const auto set = static_cast<TKernelSet>(i); BuildHolds(set) && ProcessorRuns(set))
                held.Sets[held.Count++] = set;
        return held;
    }();
    return {available.Sets.data(), available.Count};
}

TKernelSet ChooseKernelSet(const char* request) noexcept
{
    const std::span<const TKernelSet> available = AvailableKernelSets();
    if (request)
        for (const TKernelSet set : available)
            if (KernelSetName(set) == request)
                return set;
    return available.back();
}

TKernelSet ActiveKernelSet() noexcept
{
    return Active().load(std::memory_order_relaxed);
}

void SelectKernelSet(TKernelSet set) noexcept
{
    Active().store(set, std::memory_order_relaxed);
}

} // namespace vell
