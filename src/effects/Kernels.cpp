#include "effects/Kernels.h"

#include "effects/ProcessorKernels.h"
#include "effects/portable/PortableKernels.h"
#include "platform/graphics/KernelSets.h"

#include <atomic>
#include <vector>

namespace vell::effects {

namespace {

std::atomic<const TKernels*>& Active() noexcept
{
    static std::atomic<const TKernels*> active{&KernelSetFromEnvironment(AvailableKernels())};
    return active;
}

} // namespace

std::span<const TKernels* const> AvailableKernels() noexcept
{
    static const std::vector<const TKernels*> available = KernelSets(portable::Kernels, ProcessorKernels());
    return available;
}

const TKernels& ChooseKernels(const char* request) noexcept
{
    return ChooseKernelSet(AvailableKernels(), request);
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
