/*
 * Puts the portable row loops and the AVX2 and AVX-512 ones into tables of function pointers, and
 * hands out the available tables or the active one. Both accessors read one shared static, built
 * on first use.
 */
#include "platform/ui/rows/RowKernels.h"

#include "platform/ui/rows/x86/RowKernelsAvx2.h"
#include "platform/ui/rows/x86/RowKernelsAvx512.h"

namespace vell {

namespace {

void SamplePortable(const std::uint8_t* row, std::size_t /*rowBytes*/, const std::int32_t* columns, std::size_t count,
                    std::uint32_t* out) noexcept
{
    // Reads just the three bytes of each pixel, so the row's last pixel needs no spare bytes after
    // it and rowBytes goes unused.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = OpaquePixel(row + columns[i]);
}

void ConvertPortable(const std::uint8_t* row, std::size_t count, std::uint32_t* out) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = OpaquePixel(row + 3 * i);
}

void FillPortable(std::uint32_t pixel, std::size_t count, std::uint32_t* out) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = pixel;
}

constexpr TRowKernels Portable{TKernelSet::Portable, SamplePortable, ConvertPortable, FillPortable};

// Null where the build does not hold the set; only then are its kernels
// named.
const TRowKernels* Avx2RowKernels() noexcept
{
    // Outside a template the discarded branch is still checked, so the avx2 names must be declared
    // in every build, but it needs no definitions at link time.
    if constexpr (BuildHolds(TKernelSet::Avx2)) {
        static constexpr TRowKernels kernels{TKernelSet::Avx2, avx2::Sample, avx2::Convert, avx2::Fill};
        return &kernels;
    } else {
        return nullptr;
    }
}

const TRowKernels* Avx512RowKernels() noexcept
{
    if constexpr (BuildHolds(TKernelSet::Avx512)) {
        // Static, so the pointer returned stays valid after the call.
        static constexpr TRowKernels kernels{TKernelSet::Avx512, avx512::Sample, avx512::Convert, avx512::Fill};
        return &kernels;
    } else {
        return nullptr;
    }
}

const TKernelTables<TRowKernels>& Tables() noexcept
{
    static const TKernelTables<TRowKernels> tables(Portable, Avx2RowKernels(), Avx512RowKernels());
    return tables;
}

} // namespace

std::span<const TRowKernels* const> AvailableRowKernels() noexcept
{
    return Tables().Available();
}

const TRowKernels& RowKernels() noexcept
{
    return Tables().Active();
}

} // namespace vell
