// Which set of kernels the effects run.

#include "Pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace vell {
namespace {

TEST(Kernels, PortableComesFirstAndEveryNameOnce)
{
    const auto all = effects::AvailableKernels();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()->Name, "portable");
    std::set<std::string_view> names;
    for (const effects::TKernels* set : all)
        EXPECT_TRUE(names.insert(set->Name).second) << set->Name;
}

TEST(Kernels, ARequestNamesASetOrGetsTheFastest)
{
    const auto all = effects::AvailableKernels();
    struct Case {
        const char* Name;
        const char* Request;
        const effects::TKernels* Expected;
    };
    const Case cases[] = {
        {"no request", nullptr, all.back()},
        {"empty", "", all.back()},
        {"portable", "portable", all.front()},
        {"unknown name", "sse9", all.back()},
        {"names are exact", "Portable", all.back()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&effects::ChooseKernels(c.Request), c.Expected) << c.Name;
    for (const effects::TKernels* set : all)
        EXPECT_EQ(&effects::ChooseKernels(std::string(set->Name).c_str()), set) << set->Name;
}

} // namespace
} // namespace vell
