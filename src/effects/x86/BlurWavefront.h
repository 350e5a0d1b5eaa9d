#pragma once

// The blur's stretch as a wavefront over as many rows as a register holds
// 16-bit lanes, written once for any vector width: V is one instruction
// set's registers and instructions (Avx2Vectors.h, Avx512Vectors.h).
// Included only by the files built with V's flags; everything here has
// internal linkage, as V has.

#include "effects/Kernels.h"

#include <immintrin.h>

#include <cstring>

namespace vell::effects::x86 {
namespace {

// floor(s / 5) for s <= 1275 as (s x 13108) >> 16.
constexpr int FifthMultiplier = 13108;

// The stretch's rows run as a wavefront, one 16-bit lane each: in step t,
// lane k computes its row's pixel t - Skew(k). Its left sample is then its
// own last result and its above sample that of lane k - 1 one step before,
// or two steps before across a 128-bit lane's edge, which keeps the move
// across lanes off the chain.
constexpr std::size_t Skew(std::size_t lane)
{
    return lane + lane / 8;
}

// Bytes ahead of the sums that the rows are fetched: sixteen rows and more
// read side by side are more streams than the processor follows alone.
constexpr std::size_t PrefetchAhead = 384;

// A block's sums and results lie in skewed order, row k's first channel at
// position 3 x Skew(k). Positions go in groups of a register's bytes, each
// even positions first and odd ones after, since that is the order in
// which bytes widen to 16 bits without a shuffle; a block is three groups,
// as many steps as a group has positions.
template <class V>
struct TLayout {
    static constexpr std::size_t Lanes = V::Bytes / 2;
    static constexpr std::size_t GroupSize = V::Bytes;
    static constexpr std::size_t Steps = GroupSize;
    static constexpr std::size_t Values = 3 * GroupSize;
    // A block runs two steps for each row whose sums of the next block it
    // takes meanwhile.
    static_assert(Lanes == 8 * V::Quarters && Lanes <= MaxBlurRowsAtOnce && Steps == 2 * Lanes);

    // The position at slot q of a group's storage. The sums lie so; the
    // registers the steps read lie in the order of the positions.
    static constexpr std::size_t Position(std::size_t q)
    {
        // The evens in a group's first half, the odds in its second.
        const std::size_t at = q % GroupSize, half = GroupSize / 2;
        return q / GroupSize * GroupSize + (at < half ? 2 * at : 2 * (at - half) + 1);
    }
};

// Per-byte masks of the channels that take a sample from Work, repeating
// every pixel (blue, green, red); loaded at byte i % 3 they line up with
// byte i of a row.
struct TSourcePattern {
    alignas(64) std::uint8_t Centre[128];
    alignas(64) std::uint8_t Right[128];
    alignas(64) std::uint8_t Above[128];
};

constexpr TSourcePattern MakePattern()
{
    constexpr bool centre[3] = {false, true, true};
    constexpr bool right[3] = {true, true, false};
    constexpr bool above[3] = {true, false, true};
    TSourcePattern p{};
    for (int i = 0; i < 128; ++i) {
        p.Centre[i] = centre[i % 3] ? 0xFF : 0;
        p.Right[i] = right[i % 3] ? 0xFF : 0;
        p.Above[i] = above[i % 3] ? 0xFF : 0;
    }
    return p;
}

constexpr TSourcePattern Pattern = MakePattern();

// The masks at each of the three phases a group can start on, made once
// a stretch rather than once a group.
template <class V>
struct TGroupMasks {
    typename V::TMask Centre[3], Right[3];
    typename V::TReg Above[3];
};

template <class V>
[[gnu::always_inline]] inline TGroupMasks<V> MakeGroupMasks() noexcept
{
    TGroupMasks<V> m;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        m.Centre[phase] = V::TopBits8(V::Load(Pattern.Centre + phase));
        m.Right[phase] = V::TopBits8(V::Load(Pattern.Right + phase));
        m.Above[phase] = V::Load(Pattern.Above + phase);
    }
    return m;
}

// One group's fixed sums: centre, right, below, and above where it comes
// from Landscape, or from Work in the stretch's first row; their evens and
// odds. Load(row, at, limit) gives the register of row's bytes from at,
// of which those at limit and beyond may not be read; the group's first
// byte is of the phase's channel.
template <class V, bool WithWorkAbove, class TLoad>
[[gnu::always_inline]] inline void SumGroup(const TBlurRows& r, std::ptrdiff_t i, std::ptrdiff_t rowBytes,
                                            std::ptrdiff_t workAboveEnd, const TGroupMasks<V>& masks,
                                            std::size_t phase, TLoad load, std::uint16_t* evensAt,
                                            std::uint16_t* oddsAt) noexcept
{
    const auto centre = V::Select8(masks.Centre[phase], load(r.Land, i, rowBytes), load(r.Work, i, rowBytes));
    const auto right = V::Select8(masks.Right[phase], load(r.Land, i + 3, rowBytes), load(r.Work, i + 3, rowBytes));
    const auto aboveMask = masks.Above[phase];
    auto above = V::AndNot(aboveMask, load(r.LandAbove, i, rowBytes));
    if constexpr (WithWorkAbove)
        above = V::Or(above, V::And(aboveMask, load(r.WorkAbove, i, workAboveEnd)));
    const auto below = load(r.LandBelow, i, rowBytes);
    const auto low = V::Set16(0x00FF), high = V::Set16(0x0100);
    const auto even = [low](auto v) { return V::And(v, low); };
    // A multiply-add rather than a shift: measured some 5% faster a pass on
    // AVX-512 (AMD, family 26), though a shuffle in the shift's place gained
    // nothing, so the pipes it frees are not the whole reason.
    const auto odd = [high](auto v) { return V::MaddUbs(v, high); };
    V::Store(evensAt, V::Add16(V::Add16(even(centre), even(right)), V::Add16(even(above), even(below))));
    V::Store(oddsAt, V::Add16(V::Add16(odd(centre), odd(right)), V::Add16(odd(above), odd(below))));
}

// A row's fixed sums for pixels FromX..ToX - 1 at a block's skewed
// positions First..First + Values - 1. Positions outside the pixels hold
// whatever is at hand: their lanes are waiting or done, and no result of
// theirs is kept. Loads keep inside the row, and in the row above, which
// another thread may be writing, inside the pixels. A block starts on a
// pixel's first byte, as the stretch does at any skew; so its groups start
// on the same phases in every block.
// Inside, when every group of the block lies wholly inside the row's
// pixels, as in all blocks but the first and the last few: then no group
// needs its checks.
template <class V, bool WithWorkAbove, bool Inside>
[[gnu::always_inline]] inline void SumFixedSamples(const TBlurRows& r, const TBlurStretch& s, std::size_t skew,
                                                   std::size_t first, const TGroupMasks<V>& masks,
                                                   std::uint16_t* sums) noexcept
{
    using L = TLayout<V>;
    constexpr auto group = static_cast<std::ptrdiff_t>(L::GroupSize);
    const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(s.FromX * 3), end = static_cast<std::ptrdiff_t>(s.ToX * 3);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>((s.LastX + 2) * 3);
    const std::ptrdiff_t shift = begin - static_cast<std::ptrdiff_t>(skew * 3);
    const auto whole = [](const std::uint8_t* row, std::ptrdiff_t at, std::ptrdiff_t) { return V::Load(row + at); };
    const auto part = [](const std::uint8_t* row, std::ptrdiff_t at, std::ptrdiff_t limit) {
        return V::LoadPart(row, at, limit);
    };
    const auto fetchAhead = [&r](std::size_t i) __attribute__((always_inline)) {
        _mm_prefetch(reinterpret_cast<const char*>(r.Land + i + PrefetchAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.Work + i + PrefetchAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(r.LandBelow + i + PrefetchAhead), _MM_HINT_T0);
    };
#pragma GCC unroll 3
    for (std::size_t q = 0; q < 3; ++q) {
        const std::size_t g = q * L::GroupSize;
        const std::size_t phase = q * L::GroupSize % 3;
        const std::ptrdiff_t from = shift + static_cast<std::ptrdiff_t>(first + g);
        std::uint16_t* const evens = sums + g;
        std::uint16_t* const odds = sums + g + L::GroupSize / 2;
        if constexpr (Inside) {
            fetchAhead(static_cast<std::size_t>(from));
            SumGroup<V, WithWorkAbove>(r, from, rowBytes, end, masks, phase, whole, evens, odds);
        } else if (from + group <= begin || from >= end) {
            V::Store(evens, V::Zero());
            V::Store(odds, V::Zero());
        } else if (from >= 0 && from + group + 3 <= rowBytes && (!WithWorkAbove || from + group <= end)) {
            fetchAhead(static_cast<std::size_t>(from));
            SumGroup<V, WithWorkAbove>(r, from, rowBytes, end, masks, phase, whole, evens, odds);
        } else {
            SumGroup<V, WithWorkAbove>(r, from, rowBytes, end, masks, phase, part, evens, odds);
        }
    }
}

// Eight 16-bit values of eight rows into eight columns, within each
// 128-bit lane on its own.
template <class V>
[[gnu::always_inline]] inline void TransposeLanes(typename V::TReg (&v)[8]) noexcept
{
    // Spelt out, so that every step stays in registers.
    const auto a0 = V::UnpackLow16(v[0], v[1]), a1 = V::UnpackHigh16(v[0], v[1]);
    const auto a2 = V::UnpackLow16(v[2], v[3]), a3 = V::UnpackHigh16(v[2], v[3]);
    const auto a4 = V::UnpackLow16(v[4], v[5]), a5 = V::UnpackHigh16(v[4], v[5]);
    const auto a6 = V::UnpackLow16(v[6], v[7]), a7 = V::UnpackHigh16(v[6], v[7]);
    const auto b0 = V::UnpackLow32(a0, a2), b1 = V::UnpackHigh32(a0, a2);
    const auto b2 = V::UnpackLow32(a1, a3), b3 = V::UnpackHigh32(a1, a3);
    const auto b4 = V::UnpackLow32(a4, a6), b5 = V::UnpackHigh32(a4, a6);
    const auto b6 = V::UnpackLow32(a5, a7), b7 = V::UnpackHigh32(a5, a7);
    v[0] = V::UnpackLow64(b0, b4);
    v[1] = V::UnpackHigh64(b0, b4);
    v[2] = V::UnpackLow64(b1, b5);
    v[3] = V::UnpackHigh64(b1, b5);
    v[4] = V::UnpackLow64(b2, b6);
    v[5] = V::UnpackHigh64(b2, b6);
    v[6] = V::UnpackLow64(b3, b7);
    v[7] = V::UnpackHigh64(b3, b7);
}

template <class V>
using TSums = std::uint16_t[TLayout<V>::Lanes][TLayout<V>::Values];
template <class V>
using TResults = std::uint8_t[TLayout<V>::Lanes][TLayout<V>::Values];

// A block's sums as one register a position of all lanes, in the order of
// the steps: rows k, k + 8, k + 16 ... share a register, one in each
// 128-bit lane.
template <class V>
[[gnu::always_inline]] inline void Gather(const TSums<V>& sums, typename V::TReg* values) noexcept
{
    using L = TLayout<V>;
#pragma GCC unroll 24
    for (std::size_t slot = 0; slot < L::Values; slot += 8) {
        typename V::TReg v[8];
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            const void* at[V::Quarters];
            for (int j = 0; j < V::Quarters; ++j)
                at[j] = sums[k + 8 * static_cast<std::size_t>(j)] + slot;
            v[k] = V::FromLanes(at);
        }
        TransposeLanes<V>(v);
#pragma GCC unroll 8
        for (std::size_t m = 0; m < 8; ++m)
            values[L::Position(slot + m)] = v[m];
    }
}

// And back, the results as bytes: each even position and the odd one
// after it meet in one 16-bit word, of every lane at once, and the words
// go back in one transpose. Row k's bytes from position From go to
// To(k, from).
template <class V, class TTo>
[[gnu::always_inline]] inline void Scatter(const typename V::TReg* values, std::size_t from, TTo to) noexcept
{
    using L = TLayout<V>;
    for (std::size_t group = 0; group < L::Values; group += L::GroupSize) {
        typename V::TReg words[8][V::Quarters];
#pragma GCC unroll 4
        for (std::size_t part = 0; part < V::Quarters; ++part) {
            typename V::TReg pairs[8];
#pragma GCC unroll 8
            for (std::size_t m = 0; m < 8; ++m) {
                const std::size_t at = group + 16 * part + 2 * m;
                pairs[m] = V::Or(values[at], V::template ShiftLeft16<8>(values[at + 1]));
            }
            TransposeLanes<V>(pairs);
#pragma GCC unroll 8
            for (std::size_t k = 0; k < 8; ++k)
                words[k][part] = pairs[k];
        }
#pragma GCC unroll 8
        for (std::size_t k = 0; k < 8; ++k) {
            void* rows[V::Quarters];
            for (int j = 0; j < V::Quarters; ++j)
                rows[j] = to(k + 8 * static_cast<std::size_t>(j), from + group);
            V::ToLanes(words[k], rows);
        }
    }
}

template <class V>
struct TWavefront {
    using TReg = typename V::TReg;
    // The last step's lanes and the one's before, per channel.
    TReg Blue, Green, Red, BlueBefore, RedBefore;
};

// A lane's first step: Skew of its lane.
template <class V>
struct TStarts {
    alignas(64) std::uint16_t Lane[TLayout<V>::Lanes];
};

template <class V>
constexpr TStarts<V> MakeStarts()
{
    TStarts<V> s{};
    for (std::size_t k = 0; k < TLayout<V>::Lanes; ++k)
        s.Lane[k] = static_cast<std::uint16_t>(Skew(k));
    return s;
}

template <class V>
constexpr TStarts<V> Starts = MakeStarts<V>();

// One block's steps over its sums, the results in their place, with
// Between(k) after every second step, k from 0. Each step's chain waits on
// the step before, some ten cycles, and leaves most of the processor idle:
// Between fills it with work of its own. In the first block, lane k holds
// its row's carry until step Skew(k), where its row's first pixel is.
template <class V, bool First, class TBetween>
[[gnu::always_inline]] inline void RunBlock(typename V::TReg* values, TWavefront<V>& w, const TWavefront<V>& carry,
                                            TBetween between) noexcept
{
    using L = TLayout<V>;
    const auto fifth = V::Set16(FifthMultiplier);
    auto blue = w.Blue, green = w.Green, red = w.Red, blueBefore = w.BlueBefore, redBefore = w.RedBefore;
    for (std::size_t k = 0; k < L::Steps / 2; ++k) {
#pragma GCC unroll 2
        for (std::size_t s = 2 * k; s < 2 * k + 2; ++s) {
            auto& b = values[3 * s];
            auto& g = values[3 * s + 1];
            auto& r = values[3 * s + 2];
            const auto blueAbove = V::FromLaneBelow(blue, blueBefore), redAbove = V::FromLaneBelow(red, redBefore);
            blueBefore = blue;
            redBefore = red;
            blue = V::MulHiU16(V::Add16(V::Add16(blue, b), blueAbove), fifth);
            green = V::MulHiU16(V::Add16(green, g), fifth);
            red = V::MulHiU16(V::Add16(V::Add16(red, r), redAbove), fifth);
            if constexpr (First) {
                const auto waiting = V::GreaterMask16(V::Load(Starts<V>.Lane), V::Set16(static_cast<int>(s)));
                blue = V::Select16(waiting, blue, carry.Blue);
                green = V::Select16(waiting, green, carry.Green);
                red = V::Select16(waiting, red, carry.Red);
            }
            b = blue;
            g = green;
            r = red;
        }
        between(k);
    }
    w = {blue, green, red, blueBefore, redBefore};
}

template <class V>
void BlurStretchOf(const TBlurStretch& s) noexcept
{
    using L = TLayout<V>;
    const std::size_t pixels = s.ToX - s.FromX;
    const std::size_t count = static_cast<std::size_t>(s.Count);
    const std::size_t blocks = (pixels + Skew(count - 1) + L::Steps - 1) / L::Steps;

    TWavefront<V> carry;
    {
        alignas(64) std::uint16_t lanes[3][L::Lanes] = {};
        for (std::size_t k = 0; k < count; ++k)
            for (std::size_t c = 0; c < 3; ++c)
                lanes[c][k] = s.Carry[k].Channel[c];
        carry = {V::Load(lanes[0]), V::Load(lanes[1]), V::Load(lanes[2]), V::Load(lanes[0]), V::Load(lanes[2])};
    }

    // Blocks from here to there hold pixels of every row, whose results go
    // straight to Work; those before and after them go through Results,
    // from where each row takes its own pixels.
    const std::size_t insideFrom = count == L::Lanes ? (3 * Skew(count - 1) + L::Values - 1) / L::Values : blocks;
    const std::size_t insideTo = count == L::Lanes ? 3 * pixels / L::Values : 0;
    // Each row's Work less its skew, taken once a stretch rather than at
    // every store.
    std::uintptr_t workAt[L::Lanes];
    for (std::size_t k = 0; k < count; ++k)
        workAt[k] = reinterpret_cast<std::uintptr_t>(s.Rows[k].Work + 3 * s.FromX) - 3 * Skew(k);
    const auto toWork = [&](std::size_t row, std::size_t at) -> void* {
        return reinterpret_cast<void*>(workAt[row] + at);
    };

    const TGroupMasks<V> masks = MakeGroupMasks<V>();
    alignas(64) TSums<V> sums;
    alignas(64) TResults<V> results;
    alignas(64) typename V::TReg values[L::Values];
    for (std::size_t k = count; k < L::Lanes; ++k)
        std::memset(sums[k], 0, sizeof(sums[k]));
    // A block's sums are all taken before any of its results is written,
    // and read Work right of the blocks before it only; so each block's
    // sums are taken while the block before it runs, once that block's
    // sums are in registers. Inline, or each call spills the chains'
    // registers: GCC takes the attribute on a lambda only in this spelling.
    // Whether all rows' groups of a block are whole loads inside the
    // pixels: the first row's last group and the last row's first are the
    // extremes.
    const auto inside = [&](std::size_t block) {
        const std::ptrdiff_t begin = static_cast<std::ptrdiff_t>(s.FromX * 3), end = static_cast<std::ptrdiff_t>(s.ToX * 3);
        const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>((s.LastX + 2) * 3);
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(block * L::Values);
        const std::ptrdiff_t lowest = begin - static_cast<std::ptrdiff_t>(3 * Skew(count - 1)) + first;
        const std::ptrdiff_t highest = begin + first + static_cast<std::ptrdiff_t>(L::Values);
        return lowest >= 0 && lowest > begin - static_cast<std::ptrdiff_t>(L::GroupSize) && highest + 3 <= rowBytes &&
               highest <= end;
    };
    const auto sumRow = [&](std::size_t k, std::size_t block, bool whole) __attribute__((always_inline)) {
        if (whole) {
            if (k == 0)
                SumFixedSamples<V, true, true>(s.Rows[0], s, Skew(0), block * L::Values, masks, sums[0]);
            else if (k < count)
                SumFixedSamples<V, false, true>(s.Rows[k], s, Skew(k), block * L::Values, masks, sums[k]);
        } else if (k == 0) {
            SumFixedSamples<V, true, false>(s.Rows[0], s, Skew(0), block * L::Values, masks, sums[0]);
        } else if (k < count) {
            SumFixedSamples<V, false, false>(s.Rows[k], s, Skew(k), block * L::Values, masks, sums[k]);
        }
    };
    for (std::size_t k = 0; k < count; ++k)
        sumRow(k, 0, false);
    TWavefront<V> wave = carry;
    for (std::size_t block = 0; block < blocks; ++block) {
        Gather<V>(sums, values);
        const bool nextInside = block + 1 < blocks && inside(block + 1);
        const auto sumNext = [&](std::size_t k) __attribute__((always_inline)) {
            if (block + 1 < blocks)
                sumRow(k, block + 1, nextInside);
        };
        if (block == 0)
            RunBlock<V, true>(values, wave, carry, sumNext);
        else
            RunBlock<V, false>(values, wave, carry, sumNext);
        if (block >= insideFrom && block < insideTo) {
            Scatter<V>(values, block * L::Values, toWork);
            continue;
        }
        Scatter<V>(values, 0, [&](std::size_t row, std::size_t at) -> void* { return results[row] + at; });
        const std::size_t first = block * L::Values;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t begin = 3 * Skew(k), end = begin + 3 * pixels;
            const std::size_t from = first > begin ? first : begin;
            const std::size_t to = first + L::Values < end ? first + L::Values : end;
            if (from >= to)
                continue;
            std::uint8_t* const work = static_cast<std::uint8_t*>(toWork(k, from));
            const std::uint8_t* const row = results[k] + (from - first);
            const std::size_t bytes = to - from;
            std::size_t i = 0;
            for (; i + V::Bytes <= bytes; i += V::Bytes)
                V::Store(work + i, V::Load(row + i));
            std::memcpy(work + i, row + i, bytes - i);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t* const last = s.Rows[k].Work + 3 * (s.ToX - 1);
        s.Carry[k] = {{last[0], last[1], last[2]}};
    }
}

} // namespace
} // namespace vell::effects::x86
