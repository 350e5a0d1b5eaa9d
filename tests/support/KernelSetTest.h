#pragma once

// Tests run once for every kernel set the build holds, with that set
// active in the effects and the window's rows alike; a set this processor
// does not run is skipped, and the test says so:
//   using MixPath = test::KernelSetTest;
//   INSTANTIATE_TEST_SUITE_P(Kernels, MixPath, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

#include "platform/graphics/KernelSets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vell::test {

// Selects the test's set and restores the one before afterwards.
class KernelSetTest : public ::testing::TestWithParam<TKernelSet> {
protected:
    void SetUp() override
    {
        FSaved = ActiveKernelSet();
        if (!Available(GetParam()))
            GTEST_SKIP() << "this processor does not run the " << KernelSetName(GetParam()) << " kernels";
        SelectKernelSet(GetParam());
    }
    void TearDown() override { SelectKernelSet(FSaved); }

private:
    TKernelSet FSaved = TKernelSet::Portable;
};

inline std::string KernelSetTestName(const ::testing::TestParamInfo<TKernelSet>& info)
{
    return std::string(KernelSetName(info.param));
}

} // namespace vell::test

namespace vell {
// Names the set in test output in place of its number.
inline void PrintTo(TKernelSet set, std::ostream* os)
{
    *os << KernelSetName(set);
}
} // namespace vell
