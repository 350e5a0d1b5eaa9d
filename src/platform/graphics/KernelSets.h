#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace vell {

// The instruction sets the program's kernels come in, slowest first: the
// effects' inner loops and the window's rows each have a table of kernels
// per set, and every set gives the same bytes as the portable one.
enum class TKernelSet { Portable, Avx2 };
inline constexpr std::size_t KernelSetCount = 2;

// Whether this build holds the AVX2 kernels: x86-64 targets do
// (cmake/Kernels.cmake, which also builds their files with AVX2's flags).
#ifdef VELL_AVX2_KERNELS
inline constexpr bool BuildHoldsAvx2 = true;
#else
inline constexpr bool BuildHoldsAvx2 = false;
#endif

constexpr bool BuildHolds(TKernelSet Set) noexcept
{
    return Set == TKernelSet::Portable || (Set == TKernelSet::Avx2 && BuildHoldsAvx2);
}

// The name VELL_KERNELS takes for the set.
constexpr std::string_view KernelSetName(TKernelSet Set) noexcept
{
    return Set == TKernelSet::Avx2 ? "avx2" : "portable";
}

// The environment variable that picks a set by name for a run, for the
// effects and the window alike ("portable" forces the plain loops).
inline constexpr const char* KernelsVariable = "VELL_KERNELS";

// The sets this build holds that this processor runs, the portable one
// first and the fastest last.
std::span<const TKernelSet> AvailableKernelSets() noexcept;

// The available set Request names; the fastest when it names none (or is
// null).
TKernelSet ChooseKernelSet(const char* Request) noexcept;

// The set the effects and the window's rows run: chosen once, on first
// use, by VELL_KERNELS.
TKernelSet ActiveKernelSet() noexcept;
// For tests and benchmarks, with an available set; takes effect from the
// next pass or presentation.
void SelectKernelSet(TKernelSet Set) noexcept;

// One library's tables of kernels, one for each set the build holds. A
// table names its set as `Set`.
template <class TTable>
class TKernelTables {
public:
    // Avx2 is null where the build holds no AVX2 kernels.
    TKernelTables(const TTable& Portable, const TTable* Avx2) : FTables{&Portable, Avx2}
    {
        for (const TKernelSet set : AvailableKernelSets())
            FAvailable[FAvailableCount++] = &(*this)[set];
    }

    const TTable& operator[](TKernelSet Set) const noexcept { return *FTables[static_cast<std::size_t>(Set)]; }
    const TTable& Active() const noexcept { return (*this)[ActiveKernelSet()]; }
    // The tables of the available sets, in their order.
    std::span<const TTable* const> Available() const noexcept { return {FAvailable.data(), FAvailableCount}; }

private:
    std::array<const TTable*, KernelSetCount> FTables;
    // Fixed, not a vector: the tables are made on first use, inside passes
    // that must not fail for want of memory.
    std::array<const TTable*, KernelSetCount> FAvailable{};
    std::size_t FAvailableCount = 0;
};

} // namespace vell
