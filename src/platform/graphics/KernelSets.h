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
enum class TKernelSet { Portable, Avx2, Avx512 };
inline constexpr std::size_t KernelSetCount = 3;

// Whether this build holds the AVX2 kernels and the AVX-512 ones (F, BW
// and VL): x86-64 targets hold both (cmake/Kernels.cmake, which also
// builds their files with their flags).
#ifdef VELL_AVX2_KERNELS
inline constexpr bool BuildHoldsAvx2 = true;
#else
inline constexpr bool BuildHoldsAvx2 = false;
#endif
#ifdef VELL_AVX512_KERNELS
inline constexpr bool BuildHoldsAvx512 = true;
#else
inline constexpr bool BuildHoldsAvx512 = false;
#endif

constexpr bool BuildHolds(TKernelSet Set) noexcept
{
    switch (Set) {
    case TKernelSet::Portable:
        return true;
    case TKernelSet::Avx2:
        return BuildHoldsAvx2;
    case TKernelSet::Avx512:
        return BuildHoldsAvx512;
    }
    return false;
}

// The name VELL_KERNELS takes for the set.
constexpr std::string_view KernelSetName(TKernelSet Set) noexcept
{
    switch (Set) {
    case TKernelSet::Avx2:
        return "avx2";
    case TKernelSet::Avx512:
        return "avx512";
    case TKernelSet::Portable:
        break;
    }
    return "portable";
}

// The environment variable that picks a set by name for a run, for the
// effects and the window alike ("portable" forces the plain loops).
inline constexpr const char* KernelsVariable = "VELL_KERNELS";

// The sets this build holds, the portable one first and the fastest last;
// a processor may run only some of them.
std::span<const TKernelSet> HeldKernelSets() noexcept;

// The sets this build holds that this processor runs, in the same order.
std::span<const TKernelSet> AvailableKernelSets() noexcept;

// Whether the set is one of AvailableKernelSets.
bool Available(TKernelSet Set) noexcept;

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
    // Avx2 and Avx512 are null where the build does not hold their sets.
    TKernelTables(const TTable& Portable, const TTable* Avx2, const TTable* Avx512)
        : FTables{&Portable, Avx2, Avx512}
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
