#pragma once

// The tint's row kernel written once for any vector width, as the blend's
// (MixKernels.h): Out = mix(A, Tint) where Tint is a row of the tint
// colour's pixels, so that each byte's tint value follows from its place.

#include "effects/mix/MixCorrections.h"
#include "effects/portable/PortableKernels.h"
#include "effects/x86/MixKernels.h"

#include <immintrin.h>

namespace vell::effects::x86 {
namespace {

// Each byte's line, TTintCorrections' lanes, in the even and the odd bytes
// of the three vectors after which the channel order repeats.
template <class V>
struct TTintLanes {
    using TReg = typename V::TReg;
    static constexpr int Steps = 3;
    static constexpr std::size_t Bytes = Steps * V::Bytes;
    static_assert(Bytes <= TTintCorrections::Period && TTintCorrections::Period % Bytes == 0);
    TReg EvenSlope[Steps], OddSlope[Steps], EvenOffset[Steps], OddOffset[Steps];

    explicit TTintLanes(const TTintCorrections& c) noexcept
    {
        for (int s = 0; s < Steps; ++s) {
            const std::size_t at = static_cast<std::size_t>(s) * V::Bytes / 2;
            EvenSlope[s] = V::Load(c.EvenSlope.data() + at);
            OddSlope[s] = V::Load(c.OddSlope.data() + at);
            EvenOffset[s] = V::Load(c.EvenOffset.data() + at);
            OddOffset[s] = V::Load(c.OddOffset.data() + at);
        }
    }
};

// Count is the position's number of exceptions, Everywhere whether each
// tint value has some, so that the loops unroll into straight code.
template <class V, int Count, bool Everywhere>
void TintByLines(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
                 const TTintCorrections& corrections, TStores stores) noexcept
{
    using TReg = typename V::TReg;
    using TLanes = TTintLanes<V>;
    constexpr int Steps = TLanes::Steps;
    const TLanes lanes(corrections);
    // Each byte in the high byte of a 16-bit lane, the even ones shifted up
    // and the odd ones masked, which spares the unpacking and packing of a
    // step; the lines leave each mix in the high byte too.
    const TReg highByte = V::Set16(0xFF00);
    const auto oddBytes = V::TopBits8(highByte);
    TReg exception[Count > 0 ? Count : 1][Steps];
    typename V::TMask excepted[Steps];
    if constexpr (Count > 0)
        for (int s = 0; s < Steps; ++s) {
            const std::size_t at = static_cast<std::size_t>(s) * V::Bytes;
            for (int e = 0; e < Count; ++e)
                exception[e][s] = V::Load(corrections.Exception[static_cast<std::size_t>(e)].data() + at);
            excepted[s] = V::TopBits8(V::Load(corrections.Excepted.data() + at));
        }
    // A block of Steps vectors starts at a pixel, so that step s meets the
    // same channels in every block.
    const std::size_t done = StoreSteps<V, Steps, 3>(
        out, count, stores, [&](std::size_t i, int s) __attribute__((always_inline)) {
            const std::size_t at = i + static_cast<std::size_t>(s) * V::Bytes;
            // Fetching ahead slows the loop with no exceptions, which keeps
            // up with the processor's own fetches, and speeds the others.
            if constexpr (Count > 0)
                FetchAhead(a, at);
            const TReg v = V::Load(a + at);
            const TReg even =
                V::Add16(V::MulHiU16(V::template ShiftLeft16<8>(v), lanes.EvenSlope[s]), lanes.EvenOffset[s]);
            const TReg odd = V::Add16(V::MulHiU16(V::And(v, highByte), lanes.OddSlope[s]), lanes.OddOffset[s]);
            TReg q = V::Select8(oddBytes, V::template ShiftRight16<8>(even), odd);
            if constexpr (Count > 0) {
                auto lower = V::EqualMask8(v, exception[0][s]);
                for (int e = 1; e < Count; ++e)
                    lower = lower | V::EqualMask8(v, exception[e][s]);
                if constexpr (!Everywhere)
                    lower = lower & excepted[s];
                q = V::DecrementWhere8(lower, q);
            }
            return q;
        });
    portable::TintRow(a + done, tint + done, out + done, count - done, corrections);
}

using TTintRowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                                  const TTintCorrections&, TStores) noexcept;

template <class V, bool Everywhere>
constexpr TTintRowFunction TintByLinesOf[TTintLine::MostExceptions] = {
    TintByLines<V, 1, Everywhere>, TintByLines<V, 2, Everywhere>, TintByLines<V, 3, Everywhere>,
    TintByLines<V, 4, Everywhere>, TintByLines<V, 5, Everywhere>};

template <class V>
void TintRowOf(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
               const TTintCorrections& corrections, TStores stores) noexcept
{
    if (!corrections.Fits) {
        portable::TintRow(a, tint, out, count, corrections);
        return;
    }
    if (corrections.ExceptionCount == 0) {
        TintByLines<V, 0, true>(a, tint, out, count, corrections, stores);
        return;
    }
    bool everywhere = true;
    for (const TTintLine& line : corrections.Lines)
        everywhere = everywhere && line.ExceptionCount > 0;
    const auto n = static_cast<std::size_t>(corrections.ExceptionCount - 1);
    (everywhere ? TintByLinesOf<V, true> : TintByLinesOf<V, false>)[n](a, tint, out, count, corrections, stores);
}

} // namespace
} // namespace vell::effects::x86
