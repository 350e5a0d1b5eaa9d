/*
 * Mixes bytes at a fixed position as a floored division by 100, with table corrections for whole
 * sums; the tint goes through the same loop.
 */
#include "effects/mix/MixCorrections.h"
#include "effects/portable/PortableKernels.h"

namespace vell::effects::portable {

void MixRow(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t count,
            const TMixCorrections& corrections) noexcept
{
    const std::uint32_t p = static_cast<std::uint32_t>(corrections.Position());
    const std::uint32_t q = 100u - p;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = a[i] * p + b[i] * q;
        std::uint32_t v = (x * QuotientMultiplier) >> QuotientShift;
        // Only whole sums consult the table: a = 10, b = 20, p = 30 give x = 1700 and v = 17.
        if (x == v * 100u && corrections.Lower(a[i], b[i]))
            --v;
        out[i] = static_cast<std::uint8_t>(v);
    }
}

void TintRow(const std::uint8_t* a, const std::uint8_t* tint, std::uint8_t* out, std::size_t count,
             const TTintCorrections& corrections) noexcept
{
    // The lines go unread, so this also holds where Fits is false.
    MixRow(a, tint, out, count, corrections.Mix);
}

} // namespace vell::effects::portable
