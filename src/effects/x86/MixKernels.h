#pragma once

// The blend's row kernels written once for any vector width:
// V is one instruction set's registers and instructions (Avx2Vectors.h,
// Avx512Vectors.h). Every step works within 128-bit lanes, so that each
// width gives the same bytes. Included only by the files built with V's
// flags; everything here has internal linkage, as V has.

#include "effects/mix/MixCorrections.h"
#include "effects/portable/PortableKernels.h"
#include "effects/x86/StoreSteps.h"

#include <immintrin.h>

#include <iterator>

namespace vell::effects::x86 {
namespace {

// The quotient from the high half of a 16-bit product, X being at most
// MostMixSum; and X in one multiply-add, which adds signed 16-bit lanes.
static_assert(QuotientMultiplier <= 0xFFFFu && QuotientShift >= 16);
static_assert(MostMixSum <= 0x7FFFu);

// The processor's prefetchers stop at every 4 KiB page, so on small pages
// each page of a row starts cold, and a light loop waits for it. Each of
// its steps fetches the input's line this far ahead, across pages and into
// the next row, which follows in memory as a band is walked; two pages
// ahead measured best. Every step rather than every other: the test cost
// more than the second fetch. A loop with more work a step than
// MostSetsFetchedAhead diagonal sets keeps up with memory as it is, and
// fetching ahead only slowed it, by up to a third in the Windows build.
constexpr std::size_t FetchDistance = 8192;
constexpr int MostSetsFetchedAhead = 4;

inline void FetchAhead(const std::uint8_t* input, std::size_t i) noexcept
{
    _mm_prefetch(reinterpret_cast<const char*>(input + i + FetchDistance), _MM_HINT_T0);
}

// Bit k % 8 in byte k of every 8, as a lane of sixteen bytes.
constexpr std::uint8_t BitOf[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// The parts of a step that every form shares: the interleaved pairs (a in
// the low byte of each 16-bit lane, b in the high one), their sums X and
// quotients q, and which sums are whole.
template <class V>
struct TStep {
    using TReg = typename V::TReg;
    TReg A, B;
    TReg Pairs[2];
    TReg Quotient[2];
    typename V::TMask16 Whole[2];
    TReg Quotients; // q, packed back into bytes in order
};

template <class V>
struct TMixConstants {
    typename V::TReg Weights, Multiplier, Hundred;

    explicit TMixConstants(int p) noexcept
        : Weights(V::Set16(((100 - p) << 8) | p)), Multiplier(V::Set16(static_cast<int>(QuotientMultiplier))),
          Hundred(V::Set16(100))
    {
    }
};

template <class V>
inline TStep<V> Step(const std::uint8_t* a, const std::uint8_t* b, const TMixConstants<V>& k) noexcept
{
    TStep<V> s;
    s.A = V::Load(a);
    s.B = V::Load(b);
    s.Pairs[0] = V::UnpackLow8(s.A, s.B);
    s.Pairs[1] = V::UnpackHigh8(s.A, s.B);
    for (int h = 0; h < 2; ++h) {
        // X in one multiply-add, which cannot saturate.
        const auto x = V::MaddUbs(s.Pairs[h], k.Weights);
        s.Quotient[h] = V::template ShiftRight16<QuotientShift - 16>(V::MulHiU16(x, k.Multiplier));
        // q x 100 by a multiply-add of q's low byte, which the compiler keeps
        // as one instruction where it would turn a multiply into shifts.
        s.Whole[h] = V::EqualMask16(x, V::MaddUbs(s.Quotient[h], k.Hundred));
    }
    s.Quotients = V::PackUnsigned16(s.Quotient[0], s.Quotient[1]);
    return s;
}

// For a value of at most 255, all ones up to its highest set bit, from its
// high nibble (with the four below) or, where that is 0, its low one.
struct TSmears {
    std::uint8_t High[16], Low[16];
};

constexpr TSmears MakeSmears() noexcept
{
    TSmears t{};
    for (unsigned n = 0; n < 16; ++n) {
        unsigned smear = 0;
        while (smear < n)
            smear = smear * 2 + 1;
        t.Low[n] = static_cast<std::uint8_t>(smear);
        t.High[n] = static_cast<std::uint8_t>(n == 0 ? 0 : (smear << 4) | 15u);
    }
    return t;
}

constexpr TSmears Smears = MakeSmears();

// The rounding form's constants as vectors.
template <class V>
struct TRoundingConstants {
    using TReg = typename V::TReg;
    struct TProduct {
        TReg Multiplier, Excess;
        __m128i Shift;
        bool Shifted;
    };
    TProduct First, Second;
    TReg SmearHigh, SmearLow;
    __m128i HalfSpacingShift;
    bool HalfSpacingShifted;
    TReg One, LowByte;

    static TProduct Of(const TMixRounding::TProduct& p) noexcept
    {
        return {V::Set16(static_cast<int>(p.Multiplier)), V::Set16(static_cast<int>(p.Excess)), _mm_cvtsi32_si128(p.Shift),
                p.Shift != 0};
    }

    explicit TRoundingConstants(const TMixRounding& r) noexcept
        : First(Of(r.First)), Second(Of(r.Second)), SmearHigh(V::EveryLane(Smears.High)), SmearLow(V::EveryLane(Smears.Low)),
          HalfSpacingShift(_mm_cvtsi32_si128(r.HalfSpacingShift)), HalfSpacingShifted(r.HalfSpacingShift != 0),
          One(V::Set16(1)), LowByte(V::Set16(0xFF))
    {
    }
};

// The kernel's halfway rules: the product's own, or to even where its
// multiplier is even. Then so is every exact product, so where nothing is
// dropped its lowest bit can stand for the kept part's without a test.
enum class THalfway { Even, Up, Down, EvenOfEven };

THalfway KernelRule(const TMixRounding::TProduct& p) noexcept
{
    switch (p.Halfway) {
    case TMixRounding::THalfway::Up:
        return THalfway::Up;
    case TMixRounding::THalfway::Down:
        return THalfway::Down;
    case TMixRounding::THalfway::Even:
        break;
    }
    return (p.Multiplier & 1u) == 0 ? THalfway::EvenOfEven : THalfway::Even;
}

// TMixRounding::TProduct::Rounded for values v in 16-bit lanes.
template <class V, THalfway Halfway>
inline typename V::TReg Rounded(typename V::TReg v, const typename TRoundingConstants<V>::TProduct& p,
                                const TRoundingConstants<V>& k) noexcept
{
    const auto exact = V::MulLo16(v, p.Multiplier);
    const auto excess = V::MulHiU16(v, p.Excess); // at most 254
    // The dropped bits' mask: all ones up to the excess's highest bit. The
    // shuffle reads the low nibble alone; where the excess's top bit makes it
    // give 0, the high nibble's mask is the larger anyway.
    const auto dropped = V::MaxU8(V::Shuffle8(k.SmearHigh, V::template ShiftRight16<4>(excess)),
                                  V::Shuffle8(k.SmearLow, excess));
    typename V::TReg rounded;
    if constexpr (Halfway == THalfway::Up) {
        // (dropped + 1) / 2, the highest dropped bit's half.
        rounded = V::Add16(exact, V::AvgU16(dropped, V::Zero()));
    } else if constexpr (Halfway == THalfway::Down) {
        rounded = V::Add16(exact, V::template ShiftRight16<1>(dropped));
    } else if constexpr (Halfway == THalfway::EvenOfEven) {
        // One more than down where the bit above the dropped ones is set.
        const auto above = V::Add16(dropped, k.One);
        rounded = V::IncrementWhere16(V::EqualMask16(V::And(exact, above), above),
                                      V::Add16(exact, V::template ShiftRight16<1>(dropped)));
    } else {
        // One more than down where the kept part is odd (and where nothing
        // is dropped, which cancels the -1 of down).
        const auto half = V::AvgU16(dropped, V::Zero());
        const auto twice = V::Add16(half, half);
        rounded = V::IncrementWhere16(V::EqualMask16(V::And(exact, twice), twice),
                                      V::Add16(exact, V::Sub16(half, k.One)));
    }
    const auto kept = V::AndNot(dropped, rounded);
    // The finer product needs no shift: a branch the predictor learns is
    // cheaper than the shift unit, which the byte shuffles keep busy.
    return p.Shifted ? V::ShiftLeft16(kept, p.Shift) : kept;
}

// The 16-bit lanes of one half of a step where the whole sum comes out
// lower. With S = t1 + t2 (D less H) and H = 2^(c + Shift),
// c the bit width of y = q - 1, D < 0 is N = ~S >= H, that is K = N >> Shift
// wider than y, which holds exactly where K & ~y > y: so no table of H is
// needed. A pair whose sum is not whole has K taken as 0, which never
// passes; so does q = 0, where y is held at 0.
template <class V, THalfway First, THalfway Second>
inline typename V::TMask16 LowerByRounding(const TStep<V>& s, int h, const TRoundingConstants<V>& k) noexcept
{
    const auto a = V::And(s.Pairs[h], k.LowByte);
    const auto b = V::template ShiftRight16<8>(s.Pairs[h]);
    const auto sum = V::Add16(Rounded<V, First>(a, k.First, k), Rounded<V, Second>(b, k.Second, k));
    // K, the sum's complement where it is whole.
    auto wider = V::NotWhere16(s.Whole[h], sum);
    if (k.HalfSpacingShifted)
        wider = V::ShiftRightSigned16(wider, k.HalfSpacingShift);
    const auto y = V::SubsU16(s.Quotient[h], k.One);
    return V::GreaterMask16(V::AndNot(y, wider), y);
}

template <class V, THalfway First, THalfway Second>
void MixByRounding(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                   const TMixCorrections& corrections, TStores stores) noexcept
{
    const TMixConstants<V> constants(corrections.Position());
    const TRoundingConstants<V> rounding(corrections.Rounding());
    const std::size_t done = StoreSteps<V>(out, count, stores, [&](std::size_t i, int) __attribute__((always_inline)) {
        const TStep<V> s = Step(a + i, b + i, constants);
        const auto low = V::DecrementWhere16(LowerByRounding<V, First, Second>(s, 0, rounding), s.Quotient[0]);
        const auto high = V::DecrementWhere16(LowerByRounding<V, First, Second>(s, 1, rounding), s.Quotient[1]);
        return V::PackUnsigned16(low, high);
    });
    portable::MixRow(a + done, b + done, out + done, count - done, corrections);
}

using TMixRowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                                 const TMixCorrections&, TStores) noexcept;

template <class V, THalfway First>
constexpr TMixRowFunction ByRoundingFrom[4] = {MixByRounding<V, First, THalfway::Even>,
                                               MixByRounding<V, First, THalfway::Up>,
                                               MixByRounding<V, First, THalfway::Down>,
                                               MixByRounding<V, First, THalfway::EvenOfEven>};

// By the two products' kernel rules, in the enumeration's order.
template <class V>
constexpr const TMixRowFunction* ByRounding[4] = {ByRoundingFrom<V, THalfway::Even>, ByRoundingFrom<V, THalfway::Up>,
                                                  ByRoundingFrom<V, THalfway::Down>, ByRoundingFrom<V, THalfway::EvenOfEven>};

// Count is the position's number of sets, so that the loop over them
// unrolls into straight code.
template <class V, int Count>
void MixByDiagonals(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                    const TMixCorrections& corrections, TStores stores) noexcept
{
    using TReg = typename V::TReg;
    const TMixConstants<V> constants(corrections.Position());
    const TMixDiagonals& diagonals = corrections.Diagonals();
    int lowCount = 0;
    TReg difference[Count], bits[Count];
    for (int k = 0; k < Count; ++k) {
        difference[k] = V::Set8(diagonals.Sets[k].Difference);
        bits[k] = V::EveryLane(diagonals.Sets[k].Bits.data());
        lowCount += diagonals.Sets[k].High ? 0 : 1;
    }
    const TReg bitOf = V::EveryLane(BitOf);
    const TReg seven = V::Set8(7), fifteen = V::Set8(15);
    const std::size_t done = StoreSteps<V>(out, count, stores, [&](std::size_t i, int) __attribute__((always_inline)) {
        if constexpr (Count <= MostSetsFetchedAhead) {
            FetchAhead(a, i);
            FetchAhead(b, i);
        }
        const TStep<V> s = Step(a + i, b + i, constants);
        const TReg diff = V::Sub8(s.A, s.B);
        // Byte (b >> 3) & 15 of the set of the lane's diagonal and half of b,
        // then bit b & 7.
        const TReg index = V::And(V::template ShiftRight16<3>(s.B), fifteen);
        TReg fromLow = V::Zero(), fromHigh = V::Zero();
        // A lane matches at most one set of each half, so taking the
        // matching set's byte needs no merge with the others.
#pragma GCC unroll 14
        for (int k = 0; k < Count; ++k) {
            const TReg picked = V::Shuffle8(bits[k], index);
            const auto match = V::EqualMask8(diff, difference[k]);
            if (k < lowCount)
                fromLow = V::Select8(match, fromLow, picked);
            else
                fromHigh = V::Select8(match, fromHigh, picked);
        }
        // b's top bit picks the half.
        const TReg set = V::Select8(V::TopBits8(s.B), fromLow, fromHigh);
        const TReg bit = V::Shuffle8(bitOf, V::And(s.B, seven));
        return V::DecrementWhere8(V::HasBit8(set, bit), s.Quotients);
    });
    portable::MixRow(a + done, b + done, out + done, count - done, corrections);
}

// By the number of sets, 1..TMixDiagonals::Most.
template <class V>
constexpr TMixRowFunction ByDiagonals[] = {
    MixByDiagonals<V, 1>,  MixByDiagonals<V, 2>,  MixByDiagonals<V, 3>,  MixByDiagonals<V, 4>,  MixByDiagonals<V, 5>,
    MixByDiagonals<V, 6>,  MixByDiagonals<V, 7>,  MixByDiagonals<V, 8>,  MixByDiagonals<V, 9>,  MixByDiagonals<V, 10>,
    MixByDiagonals<V, 11>, MixByDiagonals<V, 12>, MixByDiagonals<V, 13>, MixByDiagonals<V, 14>,
};

template <class V>
void MixPlain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
              const TMixCorrections& corrections, TStores stores) noexcept
{
    const TMixConstants<V> constants(corrections.Position());
    const std::size_t done = StoreSteps<V>(out, count, stores, [&](std::size_t i, int) __attribute__((always_inline)) {
        FetchAhead(a, i);
        FetchAhead(b, i);
        return Step(a + i, b + i, constants).Quotients;
    });
    portable::MixRow(a + done, b + done, out + done, count - done, corrections);
}

template <class V>
void MixRowOf(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
              const TMixCorrections& corrections, TStores stores) noexcept
{
    static_assert(std::size(ByDiagonals<V>) == TMixDiagonals::Most);
    switch (corrections.Form()) {
    case TMixForm::None:
        MixPlain<V>(a, b, out, count, corrections, stores);
        return;
    case TMixForm::Diagonals:
        ByDiagonals<V>[static_cast<std::size_t>(corrections.Diagonals().Count - 1)](a, b, out, count, corrections,
                                                                                          stores);
        return;
    case TMixForm::Rounding:
        break;
    }
    const TMixRounding& rounding = corrections.Rounding();
    ByRounding<V>[static_cast<int>(KernelRule(rounding.First))][static_cast<int>(KernelRule(rounding.Second))](
        a, b, out, count, corrections, stores);
}

} // namespace
} // namespace vell::effects::x86
