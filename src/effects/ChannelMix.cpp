#include "effects/ChannelMix.h"

#include "effects/Extended.h"

#include <memory>
#include <mutex>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VELL_HAVE_AVX2_PATH 1
#include <immintrin.h>
#endif

namespace vell::effects {

namespace {

constexpr std::int32_t PositionCount = 101;

// floor(X / 100) for X <= 25500 as (X x 41944) >> 22.
constexpr std::uint32_t QuotientMultiplier = 41944;
constexpr int QuotientShift = 22;

void MixPortable(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
                 const TMixCorrections& corrections) noexcept
{
    const std::uint32_t p = static_cast<std::uint32_t>(corrections.Position());
    const std::uint32_t q = 100u - p;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = a[i] * p + b[i] * q;
        std::uint32_t v = (x * QuotientMultiplier) >> QuotientShift;
        if (x == v * 100u && corrections.Lower(a[i], b[i]))
            --v;
        out[i] = static_cast<std::uint8_t>(v);
    }
}

#ifdef VELL_HAVE_AVX2_PATH
__attribute__((target("avx2"))) void MixAvx2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out,
                                             std::size_t count, const TMixCorrections& corrections) noexcept
{
    const int p = corrections.Position();
    // Byte pairs (a, b) times (P, 100 - P) in one multiply-add; X <= 25500
    // cannot saturate.
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(((100 - p) << 8) | p));
    const __m256i multiplier = _mm256_set1_epi16(static_cast<short>(QuotientMultiplier));
    const __m256i hundred = _mm256_set1_epi16(100);
    const bool correct = corrections.Any();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i xLo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
        const __m256i xHi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
        const __m256i qLo = _mm256_srli_epi16(_mm256_mulhi_epu16(xLo, multiplier), QuotientShift - 16);
        const __m256i qHi = _mm256_srli_epi16(_mm256_mulhi_epu16(xHi, multiplier), QuotientShift - 16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(qLo, qHi));
        if (!correct)
            continue;
        const __m256i wholeLo = _mm256_cmpeq_epi16(xLo, _mm256_mullo_epi16(qLo, hundred));
        const __m256i wholeHi = _mm256_cmpeq_epi16(xHi, _mm256_mullo_epi16(qHi, hundred));
        auto whole = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(wholeLo, wholeHi)));
        while (whole != 0) {
            const std::size_t j = i + static_cast<std::size_t>(__builtin_ctz(whole));
            out[j] = static_cast<std::uint8_t>(out[j] - (corrections.Lower(a[j], b[j]) ? 1 : 0));
            whole &= whole - 1;
        }
    }
    MixPortable(a + i, b + i, out + i, count - i, corrections);
}
#endif

} // namespace

TMixCorrections::TMixCorrections(std::int32_t position) : FPosition(position)
{
    using namespace extended;
    const TExtended w1 = Multiply(FromInteger(static_cast<std::uint64_t>(position)), Hundredth);
    const TExtended w2 = Multiply(FromInteger(static_cast<std::uint64_t>(100 - position)), Hundredth);
    std::array<TExtended, 256> t1{}, t2{};
    for (unsigned v = 0; v < 256; ++v) {
        t1[v] = Multiply(FromInteger(v), w1);
        t2[v] = Multiply(FromInteger(v), w2);
    }
    const auto p = static_cast<unsigned>(position);
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned x = a * p + b * (100u - p);
            if (x % 100u != 0 || Truncate(Add(t1[a], t2[b])) == x / 100u)
                continue;
            const unsigned index = (a << 8) | b;
            FBits[index >> 3] = static_cast<std::uint8_t>(FBits[index >> 3] | (1u << (index & 7u)));
            FAny = true;
        }
}

const TMixCorrections& MixCorrectionsAt(std::int32_t position)
{
    static std::array<std::once_flag, PositionCount> once;
    static std::array<std::unique_ptr<TMixCorrections>, PositionCount> tables;
    const auto index = static_cast<std::size_t>(position < 0 ? 0 : position > 100 ? 100 : position);
    std::call_once(once[index], [index] { tables[index] = std::make_unique<TMixCorrections>(static_cast<std::int32_t>(index)); });
    return *tables[index];
}

void MixBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
              const TMixCorrections& corrections, TPath path) noexcept
{
#ifdef VELL_HAVE_AVX2_PATH
    if (path == TPath::Avx2) {
        MixAvx2(a, b, out, count, corrections);
        return;
    }
#endif
    (void)path;
    MixPortable(a, b, out, count, corrections);
}

} // namespace vell::effects
