#include "effects/Kernels.h"

#include "effects/ProcessorKernels.h"
#include "effects/portable/PortableKernels.h"

#include <atomic>
#include <cstdlib>
#include <vector>

namespace vell::effects {

namespace {

std::vector<const TKernels*> MakeAvailable()
{
    std::vector<const TKernels*> all{&portable::Kernels};
    for (const TKernels* set : ProcessorKernels())
        all.push_back(set);
    return all;
}

std::atomic<const TKernels*>& Active() noexcept
{
    static std::atomic<const TKernels*> active{&ChooseKernels(std::getenv("VELL_KERNELS"))};
    return active;
}

} // namespace

std::span<const TKernels* const> AvailableKernels() noexcept
{
    static const std::vector<const TKernels*> available = MakeAvailable();
    return available;
}

const TKernels& ChooseKernels(const char* request) noexcept
{
    const auto available = AvailableKernels();
    if (request)
        for (const TKernels* set : available)
            if (set->Name == request)
                return *set;
    return *available.back();
}

const TKernels& ActiveKernels() noexcept
{
    return *Active().load(std::memory_order_relaxed);
}

void SelectKernels(const TKernels& kernels) noexcept
{
    Active().store(&kernels, std::memory_order_relaxed);
}

} // namespace vell::effects
