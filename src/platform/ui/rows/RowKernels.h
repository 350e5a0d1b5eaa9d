#pragma once

#include "platform/graphics/KernelSets.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vell {

// The loops that turn rows of a 24-bit store (blue, green, red) into rows
// of opaque 32-bit pixels (0xFFRRGGBB), as a window's image holds them.
// Every instruction set's kernels give the same pixels as the portable ones.
struct TRowKernels {
    TKernelSet Set;
    // out[i] = the pixel at byte offset columns[i] of row. Offsets ascend,
    // and every pixel they name lies inside the row's `rowBytes`.
    void (*Sample)(const std::uint8_t* row, std::size_t rowBytes, const std::int32_t* columns, std::size_t count,
                   std::uint32_t* out) noexcept;
    // out[i] = pixel i of row, for `count` adjacent pixels.
    void (*Convert)(const std::uint8_t* row, std::size_t count, std::uint32_t* out) noexcept;
    // out[i] = pixel, for `count` pixels.
    void (*Fill)(std::uint32_t pixel, std::size_t count, std::uint32_t* out) noexcept;

    std::string_view Name() const noexcept { return KernelSetName(Set); }
};

// One pixel of a 24-bit row as an opaque 32-bit pixel.
inline std::uint32_t OpaquePixel(const std::uint8_t* pixel) noexcept
{
    return 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

// The tables of the available kernel sets (AvailableKernelSets), the
// portable one first and the fastest last.
std::span<const TRowKernels* const> AvailableRowKernels() noexcept;

// The table of the active set (ActiveKernelSet), which VELL_KERNELS picks
// for the effects and the window alike.
const TRowKernels& RowKernels() noexcept;

} // namespace vell
