#include "effects/Kernels.h"

#include "effects/portable/PortableKernels.h"
#include "effects/x86/Avx2Kernels.h"

namespace vell::effects {

namespace {

// Null where the build holds no AVX2 kernels; only then are they named.
const TKernels* Avx2Kernels() noexcept
{
    if constexpr (BuildHolds(TKernelSet::Avx2)) {
        // Sixteen rows a stretch, one lane each of a wavefront that runs
        // each row a pixel behind the one above it.
        static constexpr TKernels kernels{TKernelSet::Avx2, {avx2::MixRow}, {avx2::TintRow}, {16, avx2::BlurStretch}};
        return &kernels;
    } else {
        return nullptr;
    }
}

const TKernelTables<TKernels>& Tables() noexcept
{
    static const TKernelTables<TKernels> tables(portable::Kernels, Avx2Kernels());
    return tables;
}

} // namespace

std::span<const TKernels* const> AvailableKernels() noexcept
{
    return Tables().Available();
}

const TKernels& ActiveKernels() noexcept
{
    return Tables().Active();
}

void SelectKernels(const TKernels& kernels) noexcept
{
    SelectKernelSet(kernels.Set);
}

} // namespace vell::effects
