#include "effects/mix/MixCorrections.h"
#include "effects/portable/PortableKernels.h"
#include "effects/x86/Avx2Kernels.h"

#include <immintrin.h>

#include <iterator>

namespace vell::effects::avx2 {

namespace {

// The quotient from the high half of a 16-bit product, X being at most
// MostMixSum; and X in one multiply-add, which adds signed 16-bit lanes.
static_assert(QuotientMultiplier <= 0xFFFFu && QuotientShift >= 16);
static_assert(MostMixSum <= 0x7FFFu);

inline __m256i BothHalves(const std::uint8_t* sixteen) noexcept
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
}

// The parts of a 32-byte step that every form shares: the interleaved pairs
// (a in the low byte of each 16-bit lane, b in the high one), their sums X
// and quotients q, and which sums are whole.
struct TStep {
    __m256i A, B;
    __m256i Pairs[2];
    __m256i Quotient[2];
    __m256i Whole[2];
    __m256i Quotients; // q, packed back into bytes in order
};

struct TMixConstants {
    __m256i Weights, Multiplier, Hundred;

    explicit TMixConstants(int p) noexcept
        : Weights(_mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p))),
          Multiplier(_mm256_set1_epi16(static_cast<short>(QuotientMultiplier))), Hundred(_mm256_set1_epi16(100))
    {
    }
};

inline TStep Step(const std::uint8_t* a, const std::uint8_t* b, const TMixConstants& k) noexcept
{
    TStep s;
    s.A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    s.B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    s.Pairs[0] = _mm256_unpacklo_epi8(s.A, s.B);
    s.Pairs[1] = _mm256_unpackhi_epi8(s.A, s.B);
    for (int h = 0; h < 2; ++h) {
        // X in one multiply-add, which cannot saturate.
        const __m256i x = _mm256_maddubs_epi16(s.Pairs[h], k.Weights);
        s.Quotient[h] = _mm256_srli_epi16(_mm256_mulhi_epu16(x, k.Multiplier), QuotientShift - 16);
        // q x 100 by a multiply-add of q's low byte, which the compiler keeps
        // as one instruction where it would turn a multiply into shifts.
        s.Whole[h] = _mm256_cmpeq_epi16(x, _mm256_maddubs_epi16(s.Quotient[h], k.Hundred));
    }
    s.Quotients = _mm256_packus_epi16(s.Quotient[0], s.Quotient[1]);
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
struct TRoundingConstants {
    struct TProduct {
        __m256i Multiplier, Excess;
        __m128i Shift;
        bool Shifted;
    };
    TProduct First, Second;
    __m256i SmearHigh, SmearLow;
    __m128i HalfSpacingShift;
    bool HalfSpacingShifted;
    __m256i One, LowByte;

    static TProduct Of(const TMixRounding::TProduct& p) noexcept
    {
        return {_mm256_set1_epi16(static_cast<short>(p.Multiplier)), _mm256_set1_epi16(static_cast<short>(p.Excess)),
                _mm_cvtsi32_si128(p.Shift), p.Shift != 0};
    }

    explicit TRoundingConstants(const TMixRounding& r) noexcept
        : First(Of(r.First)), Second(Of(r.Second)), SmearHigh(BothHalves(Smears.High)), SmearLow(BothHalves(Smears.Low)),
          HalfSpacingShift(_mm_cvtsi32_si128(r.HalfSpacingShift)), HalfSpacingShifted(r.HalfSpacingShift != 0),
          One(_mm256_set1_epi16(1)), LowByte(_mm256_set1_epi16(0xFF))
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

// TMixRounding::TProduct::Rounded for sixteen values v in 16-bit lanes.
template <THalfway Halfway>
inline __m256i Rounded(__m256i v, const TRoundingConstants::TProduct& p, const TRoundingConstants& k) noexcept
{
    const __m256i exact = _mm256_mullo_epi16(v, p.Multiplier);
    const __m256i excess = _mm256_mulhi_epu16(v, p.Excess); // at most 254
    // The dropped bits' mask: all ones up to the excess's highest bit. The
    // shuffle reads the low nibble alone; where the excess's top bit makes it
    // give 0, the high nibble's mask is the larger anyway.
    const __m256i dropped = _mm256_max_epu8(_mm256_shuffle_epi8(k.SmearHigh, _mm256_srli_epi16(excess, 4)),
                                            _mm256_shuffle_epi8(k.SmearLow, excess));
    __m256i rounded;
    if constexpr (Halfway == THalfway::Up) {
        // (dropped + 1) / 2, the highest dropped bit's half.
        rounded = _mm256_add_epi16(exact, _mm256_avg_epu16(dropped, _mm256_setzero_si256()));
    } else if constexpr (Halfway == THalfway::Down) {
        rounded = _mm256_add_epi16(exact, _mm256_srli_epi16(dropped, 1));
    } else if constexpr (Halfway == THalfway::EvenOfEven) {
        // One more than down where the bit above the dropped ones is set.
        const __m256i above = _mm256_add_epi16(dropped, k.One);
        const __m256i odd = _mm256_cmpeq_epi16(_mm256_and_si256(exact, above), above);
        rounded = _mm256_sub_epi16(_mm256_add_epi16(exact, _mm256_srli_epi16(dropped, 1)), odd);
    } else {
        // One more than down where the kept part is odd (-1 where it is,
        // and where nothing is dropped, which cancels the -1 of down).
        const __m256i half = _mm256_avg_epu16(dropped, _mm256_setzero_si256());
        const __m256i twice = _mm256_add_epi16(half, half);
        const __m256i odd = _mm256_cmpeq_epi16(_mm256_and_si256(exact, twice), twice);
        rounded = _mm256_sub_epi16(_mm256_add_epi16(exact, _mm256_sub_epi16(half, k.One)), odd);
    }
    const __m256i kept = _mm256_andnot_si256(dropped, rounded);
    // The finer product needs no shift: a branch the predictor learns is
    // cheaper than the shift unit, which the byte shuffles keep busy.
    return p.Shifted ? _mm256_sll_epi16(kept, p.Shift) : kept;
}

// -1 in the 16-bit lanes of one half of a step where the whole sum comes
// out lower, else 0. With S = t1 + t2 (D less H) and H = 2^(c + Shift),
// c the bit width of y = q - 1, D < 0 is N = ~S >= H, that is K = N >> Shift
// wider than y, which holds exactly where K & ~y > y: so no table of H is
// needed. A pair whose sum is not whole has K taken as 0, which never
// passes; so does q = 0, where y is held at 0.
template <THalfway First, THalfway Second>
inline __m256i LowerByRounding(const TStep& s, int h, const TRoundingConstants& k) noexcept
{
    const __m256i a = _mm256_and_si256(s.Pairs[h], k.LowByte);
    const __m256i b = _mm256_srli_epi16(s.Pairs[h], 8);
    const __m256i sum = _mm256_add_epi16(Rounded<First>(a, k.First, k), Rounded<Second>(b, k.Second, k));
    // K, the sum's complement where it is whole.
    __m256i wider = _mm256_andnot_si256(sum, s.Whole[h]);
    if (k.HalfSpacingShifted)
        wider = _mm256_sra_epi16(wider, k.HalfSpacingShift);
    const __m256i y = _mm256_subs_epu16(s.Quotient[h], k.One);
    return _mm256_cmpgt_epi16(_mm256_andnot_si256(y, wider), y);
}

template <THalfway First, THalfway Second>
void MixByRounding(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                   const TMixCorrections& corrections) noexcept
{
    const TMixConstants constants(corrections.Position());
    const TRoundingConstants rounding(corrections.Rounding());
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const TStep s = Step(a + i, b + i, constants);
        // -1 a byte where lower: adding it subtracts one.
        const __m256i lower = _mm256_packs_epi16(LowerByRounding<First, Second>(s, 0, rounding),
                                                 LowerByRounding<First, Second>(s, 1, rounding));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi8(s.Quotients, lower));
    }
    portable::MixRow(a + i, b + i, out + i, count - i, corrections);
}

using TMixRowFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t,
                                 const TMixCorrections&) noexcept;

template <THalfway First>
constexpr TMixRowFunction ByRoundingFrom[4] = {MixByRounding<First, THalfway::Even>,
                                               MixByRounding<First, THalfway::Up>,
                                               MixByRounding<First, THalfway::Down>,
                                               MixByRounding<First, THalfway::EvenOfEven>};

// By the two products' kernel rules, in the enumeration's order.
constexpr const TMixRowFunction* ByRounding[4] = {ByRoundingFrom<THalfway::Even>, ByRoundingFrom<THalfway::Up>,
                                                  ByRoundingFrom<THalfway::Down>, ByRoundingFrom<THalfway::EvenOfEven>};

// Count is the position's number of sets, so that the loop over them
// unrolls into straight code.
template <int Count>
void MixByDiagonals(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                    const TMixCorrections& corrections) noexcept
{
    const TMixConstants constants(corrections.Position());
    const TMixDiagonals& diagonals = corrections.Diagonals();
    int lowCount = 0;
    __m256i difference[Count], bits[Count];
    for (int k = 0; k < Count; ++k) {
        difference[k] = _mm256_set1_epi8(static_cast<char>(diagonals.Sets[k].Difference));
        bits[k] = BothHalves(diagonals.Sets[k].Bits.data());
        lowCount += diagonals.Sets[k].High ? 0 : 1;
    }
    const __m256i bitOf = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                                           32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i seven = _mm256_set1_epi8(7), fifteen = _mm256_set1_epi8(15);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const TStep s = Step(a + i, b + i, constants);
        const __m256i diff = _mm256_sub_epi8(s.A, s.B);
        // Byte (b >> 3) & 15 of the set of the lane's diagonal and half of b,
        // then bit b & 7.
        const __m256i index = _mm256_and_si256(_mm256_srli_epi16(s.B, 3), fifteen);
        __m256i fromLow = _mm256_setzero_si256(), fromHigh = _mm256_setzero_si256();
        // A lane matches at most one set of each half, so taking the
        // matching set's byte needs no merge with the others.
#pragma GCC unroll 14
        for (int k = 0; k < Count; ++k) {
            const __m256i picked = _mm256_shuffle_epi8(bits[k], index);
            const __m256i match = _mm256_cmpeq_epi8(diff, difference[k]);
            if (k < lowCount)
                fromLow = _mm256_blendv_epi8(fromLow, picked, match);
            else
                fromHigh = _mm256_blendv_epi8(fromHigh, picked, match);
        }
        // b's top bit picks the half.
        const __m256i set = _mm256_blendv_epi8(fromLow, fromHigh, s.B);
        const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(s.B, seven));
        const __m256i lower = _mm256_cmpeq_epi8(_mm256_and_si256(set, bit), bit);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_add_epi8(s.Quotients, lower));
    }
    portable::MixRow(a + i, b + i, out + i, count - i, corrections);
}

// By the number of sets, 1..TMixDiagonals::Most.
constexpr TMixRowFunction ByDiagonals[] = {
    MixByDiagonals<1>,  MixByDiagonals<2>,  MixByDiagonals<3>,  MixByDiagonals<4>,  MixByDiagonals<5>,
    MixByDiagonals<6>,  MixByDiagonals<7>,  MixByDiagonals<8>,  MixByDiagonals<9>,  MixByDiagonals<10>,
    MixByDiagonals<11>, MixByDiagonals<12>, MixByDiagonals<13>, MixByDiagonals<14>,
};
static_assert(std::size(ByDiagonals) == TMixDiagonals::Most);

void MixPlain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
              const TMixCorrections& corrections) noexcept
{
    const TMixConstants constants(corrections.Position());
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), Step(a + i, b + i, constants).Quotients);
    portable::MixRow(a + i, b + i, out + i, count - i, corrections);
}

} // namespace

void MixRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
            const TMixCorrections& corrections) noexcept
{
    switch (corrections.Form()) {
    case TMixForm::None:
        MixPlain(a, b, out, count, corrections);
        return;
    case TMixForm::Diagonals:
        ByDiagonals[static_cast<std::size_t>(corrections.Diagonals().Count - 1)](a, b, out, count, corrections);
        return;
    case TMixForm::Rounding:
        break;
    }
    const TMixRounding& rounding = corrections.Rounding();
    ByRounding[static_cast<int>(KernelRule(rounding.First))][static_cast<int>(KernelRule(rounding.Second))](a, b, out, count,
                                                                                                  corrections);
}

// Out = mix(A, Tint) where Tint holds the tint colour's channel values
// only: the values of a that come out one lower are looked up in the
// position's set for the lane's tint value with byte shuffles.
void TintRow(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
             const TTintCorrections& corrections) noexcept
{
    static_assert(tint::ChannelValues.size() == 2, "one comparison picks a lane's set");
    const TMixConstants constants(corrections.Mix.Position());
    const bool any = corrections.Any;
    const std::uint8_t* const first = corrections.Lower[0].data();
    const std::uint8_t* const second = corrections.Lower[1].data();
    const __m256i firstLow = BothHalves(first), firstHigh = BothHalves(first + 16);
    const __m256i secondLow = BothHalves(second), secondHigh = BothHalves(second + 16);
    const __m256i secondValue = _mm256_set1_epi8(static_cast<char>(tint::ChannelValues[1]));
    const __m256i bitOf = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                                           32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i seven = _mm256_set1_epi8(7), fifteen = _mm256_set1_epi8(15), sixteen = _mm256_set1_epi8(16);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const TStep s = Step(a + i, tint + i, constants);
        __m256i q = s.Quotients;
        if (any) {
            // Byte a >> 3 of the set for this lane's tint value, then bit a & 7.
            const __m256i byteIndex = _mm256_and_si256(_mm256_srli_epi16(s.A, 3), _mm256_set1_epi8(31));
            const __m256i inHigh = _mm256_cmpeq_epi8(_mm256_and_si256(byteIndex, sixteen), sixteen);
            const __m256i low4 = _mm256_and_si256(byteIndex, fifteen);
            const __m256i fromFirst = _mm256_blendv_epi8(_mm256_shuffle_epi8(firstLow, low4), _mm256_shuffle_epi8(firstHigh, low4), inHigh);
            const __m256i fromSecond = _mm256_blendv_epi8(_mm256_shuffle_epi8(secondLow, low4), _mm256_shuffle_epi8(secondHigh, low4), inHigh);
            const __m256i setByte = _mm256_blendv_epi8(fromFirst, fromSecond, _mm256_cmpeq_epi8(s.B, secondValue));
            const __m256i bit = _mm256_shuffle_epi8(bitOf, _mm256_and_si256(s.A, seven));
            // -1 where the bit is set: subtracts one.
            const __m256i lower = _mm256_cmpeq_epi8(_mm256_and_si256(setByte, bit), bit);
            q = _mm256_add_epi8(q, lower);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), q);
    }
    portable::TintRow(a + i, tint + i, out + i, count - i, corrections);
}

} // namespace vell::effects::avx2
