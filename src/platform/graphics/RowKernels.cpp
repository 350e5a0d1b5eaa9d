#include "platform/graphics/RowKernels.h"

namespace vell {

namespace {

void SamplePortable(const std::uint8_t* row, std::size_t /*rowBytes*/, const std::int32_t* columns, std::size_t count,
                    std::uint32_t* out) noexcept
{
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

} // namespace

const TRowKernels& PortableRowKernels() noexcept
{
    static constexpr TRowKernels kernels{SamplePortable, ConvertPortable, FillPortable};
    return kernels;
}

const TRowKernels& RowKernels() noexcept
{
    static const TRowKernels& chosen = Avx2RowKernels() ? *Avx2RowKernels() : PortableRowKernels();
    return chosen;
}

} // namespace vell
