#pragma once

#include <cstdlib>
#include <span>
#include <vector>

namespace vell {

// The environment variable that picks a kernel set by name for a run, in
// the effects and in the window alike ("portable" forces the plain loops).
inline constexpr const char* KernelsVariable = "VELL_KERNELS";

// The portable set followed by the processor's own, slowest first.
template <class TSet>
std::vector<const TSet*> KernelSets(const TSet& portable, std::span<const TSet* const> processor)
{
    std::vector<const TSet*> all{&portable};
    all.insert(all.end(), processor.begin(), processor.end());
    return all;
}

// The set Request names among the available ones; the fastest (the last)
// when it names none or is null.
template <class TSet>
const TSet& ChooseKernelSet(std::span<const TSet* const> available, const char* request) noexcept
{
    if (request)
        for (const TSet* set : available)
            if (set->Name == request)
                return *set;
    return *available.back();
}

// The set the environment asks for, or the fastest.
template <class TSet>
const TSet& KernelSetFromEnvironment(std::span<const TSet* const> available) noexcept
{
    return ChooseKernelSet(available, std::getenv(KernelsVariable));
}

} // namespace vell
