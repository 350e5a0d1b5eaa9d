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

// A slope off by more than this from P / 100 misses by a whole step over
// the 256 values of a, so no line past it fits.
constexpr std::int64_t MostTilt = 65536 / 255 + 1;

// The line whose floor gives Target[a] for every a, the slope nearest P /
// 100 and the lowest offset; false where none does. Its sums stay within a
// lane's 16 bits, since (q + 1) x 256 is at most 2^16.
bool FitLine(std::int32_t p, const std::array<std::uint32_t, 256>& target, TTintLine& line)
{
    const std::int64_t straight = (std::int64_t{65536} * p + 50) / 100;
    for (std::int64_t tilt = 0; tilt <= MostTilt; ++tilt)
        for (const std::int64_t slope : {straight + tilt, straight - tilt}) {
            if (slope < 0 || slope > 0xFFFF)
                continue;
            std::int64_t low = 0, high = 0xFFFF;
            for (std::int64_t a = 0; a < 256 && low <= high; ++a) {
                // a x Slope + 256 x Offset in [q << 16, (q + 1) << 16).
                const std::int64_t from = (std::int64_t{target[static_cast<std::size_t>(a)]} << 16) - a * slope;
                const std::int64_t to = from + 65536 - 1;
                low = std::max(low, from >= 0 ? (from + 255) / 256 : -(-from / 256));
                high = std::min(high, to >= 0 ? to / 256 : -((-to + 255) / 256));
            }
            if (low > high)
                continue;
            line.Slope = static_cast<std::uint16_t>(slope);
            line.Offset = static_cast<std::uint16_t>(low);
            return true;
        }
    return false;
}

// The line for the tint value T that leaves the fewest exceptions: the one
// that lowers the longest run of lowered whole sums at either end of a's
// range, or none.
TTintLine TintLine(const TMixCorrections& mix, std::uint8_t t)
{
    const std::int32_t p = mix.Position();
    const auto offset = static_cast<std::uint32_t>(t) * static_cast<std::uint32_t>(100 - p);
    std::array<std::uint32_t, 256> floor{}, wanted{};
    std::vector<std::uint32_t> whole;
    for (std::uint32_t a = 0; a < 256; ++a) {
        const std::uint32_t x = a * static_cast<std::uint32_t>(p) + offset;
        floor[a] = x / 100u;
        wanted[a] = floor[a] - (mix.Lower(static_cast<std::uint8_t>(a), t) ? 1u : 0u);
        if (x % 100u == 0)
            whole.push_back(a);
    }
    TTintLine best;
    std::size_t bestRun = 0;
    FitLine(p, floor, best);
    for (const bool fromTop : {false, true}) {
        const auto at = [&](std::size_t n) { return whole[fromTop ? whole.size() - 1 - n : n]; };
        std::size_t run = 0;
        while (run < whole.size() && wanted[at(run)] != floor[at(run)])
            ++run;
        for (std::size_t n = run; n > bestRun; --n) {
            std::array<std::uint32_t, 256> target = floor;
            for (std::size_t j = 0; j < n; ++j)
                --target[at(j)];
            TTintLine line;
            if (FitLine(p, target, line)) {
                best = line;
                bestRun = n;
                break;
            }
        }
    }
    for (std::uint32_t a = 0; a < 256; ++a) {
        if (best.At(static_cast<std::uint8_t>(a)) == wanted[a])
            continue;
        if (best.ExceptionCount < TTintLine::MostExceptions)
            best.Exceptions[static_cast<std::size_t>(best.ExceptionCount)] = static_cast<std::uint8_t>(a);
        ++best.ExceptionCount;
    }
    return best;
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
    for (std::size_t k = 0; k < tint::ChannelValues.size(); ++k) {
        Lines[k] = TintLine(mix, tint::ChannelValues[k]);
        ExceptionCount = std::max(ExceptionCount, Lines[k].ExceptionCount);
    }
    Fits = ExceptionCount <= TTintLine::MostExceptions;
    for (std::size_t i = 0; i < Period; ++i) {
        const auto value = std::find(tint::ChannelValues.begin(), tint::ChannelValues.end(), tint::PixelBytes[i % 3]);
        const TTintLine& line = Lines[static_cast<std::size_t>(value - tint::ChannelValues.begin())];
        ((i & 1u) == 0 ? EvenSlope : OddSlope)[i / 2] = line.Slope;
        ((i & 1u) == 0 ? EvenOffset : OddOffset)[i / 2] = line.Offset;
        const int count = std::min(line.ExceptionCount, TTintLine::MostExceptions);
        for (int e = 0; e < TTintLine::MostExceptions && count > 0; ++e)
            Exception[static_cast<std::size_t>(e)][i] = line.Exceptions[static_cast<std::size_t>(std::min(e, count - 1))];
        Excepted[i] = count > 0 ? 0xFF : 0;
    }
}

const TTintCorrections& TintCorrectionsAt(std::int32_t position)
{
    return KeptAt<TTintCorrections>(position,
                                    [](std::int32_t p) { return std::make_unique<TTintCorrections>(MixCorrectionsAt(p)); });
}

} // namespace vell::effects
