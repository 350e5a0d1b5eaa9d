// The program started where there is no display to open its window on.
#include "platform/graphics/Messages.h"
#include "tools/ToolProcess.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vell {
namespace {

struct NoDisplayCase {
    const char* Name;
    friend void PrintTo(const NoDisplayCase& row, std::ostream* os) { *os << row.Name; }
    std::vector<std::string> Environment; // env's arguments before the program
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// Starts the program through env, which applies the row's arguments to the environment first, and
// expects exit status 1, one line on the error stream and nothing on the output.
TEST_P(NoDisplayTest, SaysSoInOneLineAndFails)
{
    std::vector<std::string> args = GetParam().Environment;
    args.emplace_back(VELL_EXE);
    const test::TToolRun run = test::RunTool("/usr/bin/env", args, {std::filesystem::temp_directory_path()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "vell: " + std::string(messages::NoDisplay) + "\n");
    // The comparison above uses the same constant as the program, so it would not notice if the
    // message lost this hint.
    EXPECT_NE(run.Err.find("vell-replay needs none"), std::string::npos);
    EXPECT_EQ(run.Out, "");
}

// The first row removes all four variables; the second removes one and sets the other three to
// empty strings.
INSTANTIATE_TEST_SUITE_P(Environments, NoDisplayTest,
    ::testing::Values(
        NoDisplayCase{"none_named", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "WAYLAND_SOCKET", "-u", "QT_QPA_PLATFORM"}},
        NoDisplayCase{"names_empty", {"-u", "WAYLAND_SOCKET", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}}),
    [](const auto& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell
