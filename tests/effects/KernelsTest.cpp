// The effects' and the window rows' tables of kernels for each kernel set.

#include "effects/Kernels.h"
#include "platform/ui/rows/RowKernels.h"
#include "support/KernelSetTest.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace vell {
namespace {

template <typename TTable>
std::vector<TKernelSet> SetsOf(std::span<const TTable* const> tables)
{
    std::vector<TKernelSet> sets;
    for (const TTable* table : tables)
        sets.push_back(table->Set);
    return sets;
}

// A library that left a set out, or listed one twice, would run another
// set's kernels, or none, for it.
TEST(Kernels, EachLibraryHasOneTableForEveryAvailableSetInItsOrder)
{
    const auto available = AvailableKernelSets();
    const std::vector<TKernelSet> expected(available.begin(), available.end());
    const struct {
        const char* Name;
        std::vector<TKernelSet> Sets;
    } cases[] = {
        {"effects", SetsOf(effects::AvailableKernels())},
        {"window rows", SetsOf(AvailableRowKernels())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Sets, expected) << c.Name;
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

INSTANTIATE_TEST_SUITE_P(Kernels, KernelsOfASet, ::testing::ValuesIn(HeldKernelSets()), test::KernelSetTestName);

} // namespace
} // namespace vell
