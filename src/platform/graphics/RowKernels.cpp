/*
 * Portable kernels that turn 3-byte pixels into 32-bit ones or fill a row, and the choice between
 * them and the processor's own sets. The list is built on first use and RowKernels picks from it
 * once, so later calls return the same set.
 */
#include "platform/graphics/RowKernels.h"

#include "platform/graphics/KernelSets.h"
#include "platform/graphics/ProcessorRowKernels.h"

#include <vector>

namespace vell {

namespace {

void SamplePortable(const std::uint8_t* row, std::size_t /*rowBytes*/, const std::int32_t* columns, std::size_t count,
                    std::uint32_t* out) noexcept
{
    // Entries of columns are byte offsets, not pixel indices: pixel 5 of a row is given as 15.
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

constexpr TRowKernels Portable{"portable", SamplePortable, ConvertPortable, FillPortable};

} // namespace

std::span<const TRowKernels* const> AvailableRowKernels() noexcept
{
    static const std::vector<const TRowKernels*> available = KernelSets(Portable, ProcessorRowKernels());
    return available;
}

const TRowKernels& RowKernels() noexcept
{
    static const TRowKernels& chosen = KernelSetFromEnvironment(AvailableRowKernels());
    return chosen;
}

} // namespace vell
