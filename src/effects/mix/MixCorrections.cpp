#include "effects/mix/MixCorrections.h"

#include "effects/mix/Extended.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace vell::effects {

namespace {

constexpr std::int32_t PositionCount = 101;

std::size_t PositionIndex(std::int32_t position) noexcept
{
    return static_cast<std::size_t>(position < 0 ? 0 : position > 100 ? 100 : position);
}

// One table per position, made on first use by whichever thread asks first.
// A lock rather than std::call_once: where the C++ library builds that on
// pthread_once (MinGW's), a make that runs out of memory leaves the flag
// taken, and the next event at that position would wait forever. An event
// asks once, so the lock costs nothing.
template <typename T, typename Make>
const T& KeptAt(std::int32_t position, Make make)
{
    static std::mutex mutex;
    static std::array<std::unique_ptr<T>, PositionCount> tables;
    const std::size_t index = PositionIndex(position);
    const std::lock_guard lock(mutex);
    if (!tables[index])
        tables[index] = make(static_cast<std::int32_t>(index));
    return *tables[index];
}

// Bit (b << 8 | a) set where the pair comes out one lower at the position.
std::array<std::uint32_t, 256 * 256 / 32> LowerBits(std::int32_t position) noexcept
{
    using namespace extended;
    const TWeights w = Weights(position);
    std::array<TExtended, 256> t1{}, t2{};
    for (unsigned v = 0; v < 256; ++v) {
        t1[v] = Multiply(FromInteger(v), w.First);
        t2[v] = Multiply(FromInteger(v), w.Second);
    }
    std::array<std::uint32_t, 256 * 256 / 32> bits{};
    const auto p = static_cast<unsigned>(position);
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned x = a * p + b * (100u - p);
            if (x % 100u != 0 || Truncate(Add(t1[a], t2[b])) == x / 100u)
                continue;
            const unsigned index = (b << 8) | a;
            bits[index >> 5] |= 1u << (index & 31u);
        }
    return bits;
}

// Fills Diagonals with the lowered pairs of Mix; false where they need
// more sets than it holds.
bool CollectDiagonals(const TMixCorrections& mix, TMixDiagonals& diagonals) noexcept
{
    diagonals = {};
    for (const bool high : {false, true})
        for (unsigned b = high ? 128 : 0; b < (high ? 256u : 128u); ++b)
            for (unsigned a = 0; a < 256; ++a) {
                if (!mix.Lower(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)))
                    continue;
                const auto difference = static_cast<std::uint8_t>(a - b);
                int k = 0;
                while (k < diagonals.Count &&
                       (diagonals.Sets[k].Difference != difference || diagonals.Sets[k].High != high))
                    ++k;
                if (k == diagonals.Count) {
                    if (k == TMixDiagonals::Most)
                        return false;
                    diagonals.Sets[k].Difference = difference;
                    diagonals.Sets[k].High = high;
                    ++diagonals.Count;
                }
                std::uint8_t& byte = diagonals.Sets[k].Bits[(b >> 3) & 15u];
                byte = static_cast<std::uint8_t>(byte | (1u << (b & 7u)));
            }
    return true;
}

} // namespace

TMixCorrections::TMixCorrections(std::int32_t position)
    : FPosition(position), FBits(LowerBits(position)),
      FAny(std::any_of(FBits.begin(), FBits.end(), [](std::uint32_t word) { return word != 0; })),
      FRounding(position, FBits.data())
{
    if (FAny)
        FForm = CollectDiagonals(*this, FDiagonals) ? TMixForm::Diagonals : TMixForm::Rounding;
}

const TMixCorrections& MixCorrectionsAt(std::int32_t position)
{
    return KeptAt<TMixCorrections>(position, [](std::int32_t p) { return std::make_unique<TMixCorrections>(p); });
}

TTintCorrections::TTintCorrections(const TMixCorrections& mix) : Mix(mix)
{
    for (std::size_t k = 0; k < tint::ChannelValues.size(); ++k)
        for (unsigned v = 0; v < 256; ++v) {
            if (!mix.Lower(static_cast<std::uint8_t>(v), tint::ChannelValues[k]))
                continue;
            std::uint8_t& byte = Lower[k][v >> 3];
            byte = static_cast<std::uint8_t>(byte | (1u << (v & 7u)));
            Any = true;
        }
    if (!Any)
        return;
    const auto p = static_cast<unsigned>(mix.Position());
    bool allOrNone = true;
    std::array<std::vector<std::uint8_t>, tint::ChannelValues.size()> listed;
    for (std::size_t k = 0; k < tint::ChannelValues.size(); ++k) {
        std::size_t whole = 0;
        for (unsigned v = 0; v < 256; ++v) {
            if ((v * p + tint::ChannelValues[k] * (100u - p)) % 100u == 0)
                ++whole;
            if (((Lower[k][v >> 3] >> (v & 7u)) & 1u) != 0)
                listed[k].push_back(static_cast<std::uint8_t>(v));
        }
        AllWhole[k] = !listed[k].empty() && listed[k].size() == whole;
        allOrNone = allOrNone && (listed[k].empty() || AllWhole[k]);
        ListedCount = std::max(ListedCount, static_cast<int>(listed[k].size()));
    }
    if (allOrNone) {
        Form = TForm::Whole;
        return;
    }
    for (std::size_t k = 0; k < tint::ChannelValues.size(); ++k)
        for (const std::uint8_t v : listed[k])
            if (PairCount++ < MostPairs)
                Pairs[static_cast<std::size_t>(PairCount - 1)] = static_cast<std::uint16_t>(tint::ChannelValues[k] << 8 | v);
    if (ListedCount > MostListed && PairCount > MostPairs) {
        Form = TForm::Sets;
        return;
    }
    Form = TForm::Listed;
    if (ListedCount > MostListed)
        return;
    for (std::size_t k = 0; k < tint::ChannelValues.size(); ++k) {
        HasListed[k] = !listed[k].empty();
        for (int j = 0; j < ListedCount && HasListed[k]; ++j)
            Listed[k][static_cast<std::size_t>(j)] = listed[k][std::min(static_cast<std::size_t>(j), listed[k].size() - 1)];
    }
}

const TTintCorrections& TintCorrectionsAt(std::int32_t position)
{
    return KeptAt<TTintCorrections>(position,
                                    [](std::int32_t p) { return std::make_unique<TTintCorrections>(MixCorrectionsAt(p)); });
}

} // namespace vell::effects
