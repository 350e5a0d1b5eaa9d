// Which kernel set the effects and the window's rows run.

#include "platform/graphics/KernelSets.h"
#include "platform/ui/rows/RowKernels.h"
#include "support/KernelSetTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace vell {
namespace {

TEST(KernelSets, PortableComesFirstThenTheHeldSetsInOrder)
{
    const auto sets = AvailableKernelSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), TKernelSet::Portable);
    for (std::size_t i = 1; i < sets.size(); ++i)
        EXPECT_LT(sets[i - 1], sets[i]) << KernelSetName(sets[i]);
    for (const TKernelSet set : sets)
        EXPECT_TRUE(BuildHolds(set)) << KernelSetName(set);
}

TEST(KernelSets, ARequestNamesASetOrGetsTheFastest)
{
    const auto sets = AvailableKernelSets();
    struct Case {
        const char* Name;
        const char* Request;
        TKernelSet Expected;
    };
    const Case cases[] = {
        {"no request", nullptr, sets.back()},
        {"empty", "", sets.back()},
        {"portable", "portable", TKernelSet::Portable},
        {"unknown name", "sse9", sets.back()},
        {"names are exact", "Portable", sets.back()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseKernelSet(c.Request), c.Expected) << c.Name;
    for (const TKernelSet set : sets)
        EXPECT_EQ(ChooseKernelSet(std::string(KernelSetName(set)).c_str()), set) << KernelSetName(set);
}

TEST(KernelSets, RowTablesAreTheAvailableSetsInOrder)
{
    const auto sets = AvailableKernelSets();
    const auto tables = AvailableRowKernels();
    ASSERT_EQ(tables.size(), sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(tables[i]->Set, sets[i]) << tables[i]->Name();
}

// CTest also runs this with VELL_KERNELS=portable (CMakeLists.txt).
TEST(KernelSets, TheEnvironmentForcesThePortableSetAndTheFastestRunsOtherwise)
{
    const char* request = std::getenv(KernelsVariable);
    const TKernelSet expected =
        request && std::string_view(request) == "portable" ? TKernelSet::Portable : AvailableKernelSets().back();
    EXPECT_EQ(ActiveKernelSet(), expected);
    EXPECT_EQ(RowKernels().Set, expected);
}

} // namespace
} // namespace vell
