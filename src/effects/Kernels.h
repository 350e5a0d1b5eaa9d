#pragma once

#include "platform/graphics/KernelSets.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vell::effects {

class TMixCorrections;
struct TTintCorrections;

// How a pass's rows reach memory: through the caches, or streamed past
// them (where the set can), for pictures too large to stay there.
enum class TStores { Cached, Streamed };

// The blend's inner loop: Out[i] := mix(A[i], B[i]) at the corrections'
// position, for Count channel bytes.
struct TBlendKernels {
    using TRow = void (*)(const std::uint8_t* A, const std::uint8_t* B, std::uint8_t* Out, std::size_t Count,
                          const TMixCorrections& Corrections) noexcept;
    TRow Row;
    TRow StreamedRow;

    TRow For(TStores Stores) const noexcept { return Stores == TStores::Streamed ? StreamedRow : Row; }
};

// The tint's: the same with B a row of the tint colour's pixels from the
// first byte of one, whose places the vector kernels go by.
struct TTintKernels {
    using TRow = void (*)(const std::uint8_t* A, const std::uint8_t* Tint, std::uint8_t* Out, std::size_t Count,
                          const TTintCorrections& Corrections) noexcept;
    TRow Row;
    TRow StreamedRow;

    TRow For(TStores Stores) const noexcept { return Stores == TStores::Streamed ? StreamedRow : Row; }
};

// The rows one pixel row of the blur reads and writes. Above in Work holds
// the values the pass already computed; the current Work row still holds
// the old ones right of the pixel being computed.
struct TBlurRows {
    const std::uint8_t* WorkAbove;
    std::uint8_t* Work;
    const std::uint8_t* LandAbove;
    const std::uint8_t* Land;
    const std::uint8_t* LandBelow;
};

// A row's chain between stretches: blue, green and red of the pixel last
// computed.
struct TBlurCarry {
    std::uint16_t Channel[3];
};

// The blur of pixels FromX..ToX - 1 in Count rows one below the other, each
// already computed up to FromX and the row above the first up to ToX.
// LastX is the rows' last inner pixel.
struct TBlurStretch {
    const TBlurRows* Rows;
    std::int32_t Count;
    std::size_t FromX, ToX, LastX;
    TBlurCarry* Carry; // one per row, read and updated
};

inline constexpr std::int32_t MaxBlurRowsAtOnce = 32;

struct TBlurKernels {
    // Rows a stretch should hold, 1..MaxBlurRowsAtOnce.
    std::int32_t RowsAtOnce;
    void (*Stretch)(const TBlurStretch& Stretch) noexcept;
};

// One instruction set's kernels for every effect that has a fast path.
struct TKernels {
    TKernelSet Set;
    TBlendKernels Blend;
    TTintKernels Tint;
    TBlurKernels Blur;
    // Run by each thread after its streamed rows, before it hands them on:
    // streamed stores are not ordered with the thread's other stores.
    void (*EndStreamedRows)() noexcept;

    std::string_view Name() const noexcept { return KernelSetName(Set); }
};

// The tables of the available kernel sets (AvailableKernelSets), the
// portable one first and the fastest last. Every set gives the same bytes.
std::span<const TKernels* const> AvailableKernels() noexcept;

// The table of the active set (ActiveKernelSet), which VELL_KERNELS picks.
const TKernels& ActiveKernels() noexcept;
// For tests and benchmarks: makes the table's set the active one, for the
// window's rows too; takes effect from the next pass.
void SelectKernels(const TKernels& Kernels) noexcept;

} // namespace vell::effects
