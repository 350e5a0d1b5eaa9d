#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace vell::test {

struct TToolRun {
    int Status = -1; // the exit status, or 128 + the signal that ended it
    std::string Out;
    std::string Err;
};

struct TToolLaunch {
    std::filesystem::path WorkingDir;
    // Largest file the tool may write, as by `ulimit -f`.
    std::optional<std::uint64_t> FileSizeLimit = {};
    // Standard error is a pseudo-terminal rather than a file.
    bool StderrTerminal = false;
    // Largest address space, as by `ulimit -v`, in bytes.
    std::optional<std::uint64_t> AddressSpaceLimit = {};
    // The same for standard output.
    bool StdoutTerminal = false;
    // Started as this unprivileged user and group (the caller being root).
    std::optional<std::pair<uid_t, gid_t>> User = {};
    // Called in this process with the tool's pid while it runs.
    std::function<void(pid_t)> WhileRunning = {};
};

// The longest a run may take before it is killed (and reported as ended by
// SIGKILL), so that a tool that hangs fails its test instead of the suite.
inline constexpr std::chrono::seconds ToolTimeLimit{60};

// Runs `program` with `args`, standard input from /dev/null and both
// outputs captured, and waits for it.
TToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const TToolLaunch& launch);

// The names in `dir`, sorted.
std::vector<std::string> DirEntries(const std::filesystem::path& dir);

} // namespace vell::test
