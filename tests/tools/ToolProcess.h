#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
};

// Runs `program` with `args`, standard input from /dev/null and both
// outputs captured, and waits for it.
TToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const TToolLaunch& launch);

// The names in `dir`, sorted.
std::vector<std::string> DirEntries(const std::filesystem::path& dir);

} // namespace vell::test
