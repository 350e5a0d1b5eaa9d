#include "platform/graphics/RowKernels.h"

#include "platform/graphics/ProcessorRowKernels.h"

#include <cstdlib>
#include <vector>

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

constexpr TRowKernels Portable{"portable", SamplePortable, ConvertPortable, FillPortable};

std::vector<const TRowKernels*> MakeAvailable()
{
    std::vector<const TRowKernels*> all{&Portable};
    for (const TRowKernels* set : ProcessorRowKernels())
        all.push_back(set);
    return all;
}

const TRowKernels& Choose(const char* request) noexcept
{
    const auto available = AvailableRowKernels();
    if (request)
        for (const TRowKernels* set : available)
            if (set->Name == request)
                return *set;
    return *available.back();
}

} // namespace

std::span<const TRowKernels* const> AvailableRowKernels() noexcept
{
    static const std::vector<const TRowKernels*> available = MakeAvailable();
    return available;
}

const TRowKernels& RowKernels() noexcept
{
    static const TRowKernels& chosen = Choose(std::getenv("VELL_KERNELS"));
    return chosen;
}

} // namespace vell
