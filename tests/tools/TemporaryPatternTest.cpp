// The name of vell-replay's temporary file, beside the output.

#include "support/Repeat.h"

#include "platform/files/TemporaryPattern.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vell::test {
namespace {

TEST(TemporaryPattern, StaysWithinTheNameLimitAndNeverSplitsACharacter)
{
    const std::string mark(os::TemporaryMark);
    struct {
        const char* Name;
        std::string FileName;
        std::size_t NameMax;
        std::string Pattern;
    } const cases[] = {
        {"short name", "work.bmp", 255, ".work.bmp" + mark + "XXXXXX"},
        // A literal before a string: GCC 12 for Windows warns wrongly (-Wrestrict).
        {"at the limit", Repeat("n", 255), 255, std::string(".") + Repeat("n", 235) + mark + "XXXXXX"},
        {"cut inside a character", Repeat("\xC3\xA9", 127), 255,
         std::string(".") + Repeat("\xC3\xA9", 117) + mark + "XXXXXX"},
        {"limit shorter than the mark", "work.bmp", 10, "." + mark + "XXXXXX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(os::TemporaryPattern(c.FileName, c.NameMax), c.Pattern);
    }
}

} // namespace
} // namespace vell::test
