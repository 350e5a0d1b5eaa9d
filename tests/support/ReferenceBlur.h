#pragma once

// The blur as defined, one pixel at a time through ReadPixel and
// WritePixel: the tests hold the program's blur against it, on every set of
// kernels, and the benchmarks time it as the straightforward baseline.

#include "picture/Rastrum.h"

#include <cstdint>

namespace vell::test {

// Each pixel takes the new values of its left and upper neighbours and the
// old ones of itself and its right neighbour, so visiting the rows in turn,
// as here and as a cache favours, gives the same pictures as the
// definition's column after column.
inline void ReferenceBlur(const TRastrum& landscape, TRastrum& work)
{
    for (std::int32_t y = 1; y <= landscape.Height() - 2; ++y)
        for (std::int32_t x = 1; x <= landscape.Width() - 2; ++x) {
            TPixel24 left, centre, right, above, lRight, lAbove, lCentre, lBelow;
            work.ReadPixel(x - 1, y, left);
            work.ReadPixel(x, y, centre);
            work.ReadPixel(x + 1, y, right);
            work.ReadPixel(x, y - 1, above);
            landscape.ReadPixel(x + 1, y, lRight);
            landscape.ReadPixel(x, y - 1, lAbove);
            landscape.ReadPixel(x, y, lCentre);
            landscape.ReadPixel(x, y + 1, lBelow);
            work.WritePixel(x, y,
                            {static_cast<std::uint8_t>((left.Blue + lCentre.Blue + right.Blue + above.Blue + lBelow.Blue) / 5),
                             static_cast<std::uint8_t>((left.Green + centre.Green + right.Green + lAbove.Green + lBelow.Green) / 5),
                             static_cast<std::uint8_t>((left.Red + centre.Red + lRight.Red + above.Red + lBelow.Red) / 5)});
        }
}

} // namespace vell::test
