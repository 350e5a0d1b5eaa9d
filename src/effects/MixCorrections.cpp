/*
 * Finds, for a slider position, the pairs of channel bytes whose mix comes out different in
 * extended arithmetic than in exact integers, and keeps them as bits. The tint's tables are drawn
 * from the blend's at the same position. Each table is built once, on the first request for its
 * position, and handed out by const reference from then on.
 */
#include "effects/MixCorrections.h"

#include "effects/Extended.h"

#include <memory>
#include <mutex>

namespace vell::effects {

namespace {

constexpr std::int32_t PositionCount = 101;

std::size_t PositionIndex(std::int32_t position) noexcept
{
    return static_cast<std::size_t>(position < 0 ? 0 : position > 100 ? 100 : position);
}

// One table per position, made on first use by whichever thread asks first.
template <typename T, typename Make>
const T& KeptAt(std::int32_t position, Make make)
{
    // These statics belong to one instantiation, so blend and tint tables have separate flags, and
    // making a tint table can ask for a blend table inside call_once without waiting on itself.
    static std::array<std::once_flag, PositionCount> once;
    static std::array<std::unique_ptr<T>, PositionCount> tables;
    const std::size_t index = PositionIndex(position);
    std::call_once(once[index], [&] { tables[index] = make(static_cast<std::int32_t>(index)); });
    return *tables[index];
}

// Fills Diagonals with the lowered pairs of Mix; false where they lie on
// more diagonals than it holds.
bool CollectDiagonals(const TMixCorrections& mix, TMixDiagonals& diagonals) noexcept
{
    diagonals = {};
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            if (!mix.Lower(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)))
                continue;
            // Taken modulo 256: a = 3 and b = 5 give 254. Together with b it still names a single
            // a, so one bit per b is enough.
            const auto difference = static_cast<std::uint8_t>(a - b);
            int k = 0;
            while (k < diagonals.Count && diagonals.Difference[k] != difference)
                ++k;
            if (k == diagonals.Count) {
                if (k == TMixDiagonals::Most)
                    return false;
                diagonals.Difference[k] = difference;
                ++diagonals.Count;
            }
            diagonals.Sets[k][b >> 3] = static_cast<std::uint8_t>(diagonals.Sets[k][b >> 3] | (1u << (b & 7u)));
        }
    return true;
}

} // namespace

// The position must lie in 0..100, which KeptAt's clamp ensures; above 100 the second weight would
// wrap when made unsigned.
TMixCorrections::TMixCorrections(std::int32_t position) : FPosition(position), FRounding(position)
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
            // Only exact multiples of 100 can go wrong, as other sums lie at least a hundredth
            // away from an integer. With position 30, a = 10 and b = 20, x is 1700, and the pair
            // is marked if the extended sum does not truncate to 17.
            if (x % 100u != 0 || Truncate(Add(t1[a], t2[b])) == x / 100u)
                continue;
            const unsigned index = (b << 8) | a;
            FBits[index >> 5] |= 1u << (index & 31u);
            FAny = true;
        }
    if (!FAny)
        return;
    FForm = CollectDiagonals(*this, FDiagonals) ? TMixForm::Diagonals : TMixForm::Rounding;
}

const TMixCorrections& MixCorrectionsAt(std::int32_t position)
{
    return KeptAt<TMixCorrections>(position, [](std::int32_t p) { return std::make_unique<TMixCorrections>(p); });
}

TTintCorrections::TTintCorrections(const TMixCorrections& mix) : Mix(mix)
{
    // Only 200 and 255 occur as b here, so 256 bits for each stand in for the 65536 of the full
    // table.
    for (unsigned v = 0; v < 256; ++v) {
        const auto value = static_cast<std::uint8_t>(v);
        const auto bit = static_cast<std::uint8_t>(1u << (v & 7u));
        if (mix.Lower(value, 200)) {
            LowerWith200[v >> 3] = static_cast<std::uint8_t>(LowerWith200[v >> 3] | bit);
            Any = true;
        }
        if (mix.Lower(value, 255)) {
            LowerWith255[v >> 3] = static_cast<std::uint8_t>(LowerWith255[v >> 3] | bit);
            Any = true;
        }
    }
}

const TTintCorrections& TintCorrectionsAt(std::int32_t position)
{
    return KeptAt<TTintCorrections>(position,
                                    [](std::int32_t p) { return std::make_unique<TTintCorrections>(MixCorrectionsAt(p)); });
}

} // namespace vell::effects
