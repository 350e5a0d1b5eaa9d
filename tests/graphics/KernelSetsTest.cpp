// Which kernel set the program runs.

#include "platform/graphics/KernelSets.h"
#include "support/KernelSetTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vell {
namespace {

TEST(KernelSets, PortableComesFirstThenTheHeldSetsInOrder)
{
    const auto sets = AvailableKernelSets();
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), TKernelSet::Portable);
    // Strictly less, so a duplicate fails as well as a wrong order.
    for (std::size_t i = 1; i < sets.size(); ++i)
        EXPECT_LT(sets[i - 1], sets[i]) << KernelSetName(sets[i]);
    for (const TKernelSet set : sets)
        EXPECT_TRUE(BuildHolds(set)) << KernelSetName(set);
    // The available sets are the held ones less those the processor lacks.
    const auto held = HeldKernelSets();
    // Cursor into sets, moved only on a match. With A, B, C held and B unavailable, A takes it to
    // 1, B must then report unavailable, and C takes it to 2.
    std::size_t next = 0;
    for (const TKernelSet set : held) {
        EXPECT_TRUE(BuildHolds(set)) << KernelSetName(set);
        if (next < sets.size() && sets[next] == set)
            ++next;
        else
            EXPECT_FALSE(Available(set)) << KernelSetName(set);
    }
    // A smaller value means an available set that is not held or is out of order.
    EXPECT_EQ(next, sets.size());
    EXPECT_EQ(held.size(), 1u + (BuildHoldsAvx2 ? 1u : 0u) + (BuildHoldsAvx512 ? 1u : 0u));
}

TEST(KernelSets, ARequestNamesASetOrGetsTheFastest)
{
    const auto sets = AvailableKernelSets();
    struct Case {
        const char* Name;
        const char* Request;
        TKernelSet Expected;
    };
    // A null request is what getenv gives for an unset variable. The fallback is sets.back(), so
    // the expected value follows the machine.
    const Case cases[] = {
        {"no request", nullptr, sets.back()},
        {"empty", "", sets.back()},
        {"portable", "portable", TKernelSet::Portable},
        {"unknown name", "sse9", sets.back()},
        {"names are exact", "Portable", sets.back()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseKernelSet(c.Request), c.Expected) << c.Name;
    // The temporary string gives a terminated name and lives until the call has returned.
    for (const TKernelSet set : sets)
        EXPECT_EQ(ChooseKernelSet(std::string(KernelSetName(set)).c_str()), set) << KernelSetName(set);
}

// CTest also runs this with VELL_KERNELS=portable (CMakeLists.txt); what
// each request picks is the table above.
TEST(KernelSets, TheActiveSetIsTheOneTheEnvironmentAsksFor)
{
    EXPECT_EQ(ActiveKernelSet(), ChooseKernelSet(std::getenv(KernelsVariable)));
}

} // namespace
} // namespace vell
