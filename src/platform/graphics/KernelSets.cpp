#include "platform/graphics/KernelSets.h"

#include <atomic>
#include <cstdlib>

namespace vell {

namespace {

// Whether the processor runs the set's instructions and the system keeps
// their registers; this file is built without the sets' flags, so that
// asking is safe on any processor. GCC's and Clang's checks read CPUID and,
// for AVX and AVX-512, XGETBV, on Linux and on Windows alike; the first
// call may come before the run-time library's own constructors.
bool ProcessorRuns(TKernelSet set) noexcept
{
    switch (set) {
    case TKernelSet::Portable:
        return true;
    case TKernelSet::Avx2:
#ifdef VELL_AVX2_KERNELS
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case TKernelSet::Avx512:
#ifdef VELL_AVX512_KERNELS
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
#else
        return false;
#endif
    }
    return false;
}

// The sets that Keep accepts, in their order.
struct THeldSets {
    std::array<TKernelSet, KernelSetCount> Sets{};
    std::size_t Count = 0;

    template <class TKeep>
    explicit THeldSets(TKeep keep) noexcept
    {
        for (std::size_t i = 0; i < KernelSetCount; ++i)
            if (const auto set = static_cast<TKernelSet>(i); keep(set))
                Sets[Count++] = set;
    }
    std::span<const TKernelSet> Span() const noexcept { return {Sets.data(), Count}; }
};

std::atomic<TKernelSet>& Active() noexcept
{
    static std::atomic<TKernelSet> active{ChooseKernelSet(std::getenv(KernelsVariable))};
    return active;
}

} // namespace

std::span<const TKernelSet> HeldKernelSets() noexcept
{
    static const THeldSets held([](TKernelSet set) { return BuildHolds(set); });
    return held.Span();
}

std::span<const TKernelSet> AvailableKernelSets() noexcept
{
    static const THeldSets available([](TKernelSet set) { return BuildHolds(set) && ProcessorRuns(set); });
    return available.Span();
}

bool Available(TKernelSet set) noexcept
{
    for (const TKernelSet available : AvailableKernelSets())
        if (available == set)
            return true;
    return false;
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
