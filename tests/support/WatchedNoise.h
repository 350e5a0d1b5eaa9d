#pragma once

#include "effects/Noise.h"
#include "picture/Rastrum.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace vell::test {

// One noise tick while a window watches Work: the pixels it reports to
// Work's journal.
inline std::vector<TPixelAt> WatchedNoise(const TRastrum* Landscape, TRastrum* Work)
{
    const std::uint64_t watch = Work->Changes().Watch(*Work, std::size_t{1} << 20);
    Noise(Landscape, Work);
    bool known = false;
    const auto listed = Work->Changes().PixelsSince(watch, *Work, known);
    EXPECT_TRUE(known) << "the tick reported every pixel it wrote";
    return {listed.begin(), listed.end()};
}

} // namespace vell::test
