// The effects' table of kernels for each kernel set.

#include "effects/Kernels.h"
#include "platform/ui/rows/RowKernels.h"
#include "support/KernelSetTest.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

TEST(Kernels, OneTableForEachAvailableSetInItsOrder)
{
    const auto sets = AvailableKernelSets();
    const auto tables = effects::AvailableKernels();
    ASSERT_EQ(tables.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(tables[i]->Set, sets[i]) << tables[i]->Name();
}

using KernelsOfASet = test::KernelSetTest;

// The effects and the window's rows follow one choice, whichever library
// makes it.
TEST_P(KernelsOfASet, SelectingATableMakesItsSetActiveForTheRowsToo)
{
    EXPECT_EQ(effects::ActiveKernels().Set, GetParam());
    EXPECT_EQ(RowKernels().Set, GetParam());
    for (const effects::TKernels* table : effects::AvailableKernels()) {
        effects::SelectKernels(*table);
        EXPECT_EQ(ActiveKernelSet(), table->Set);
        EXPECT_EQ(&effects::ActiveKernels(), table);
        EXPECT_EQ(RowKernels().Set, table->Set);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelsOfASet, ::testing::ValuesIn(AvailableKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell
