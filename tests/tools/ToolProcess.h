#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vell::test {

struct TToolRun {
    // The exit status, or 128 + the signal that ended it; on Windows the
    // process's exit code (0xC000013A after a console event).
    int Status = -1;
    std::string Out;
    std::string Err; // on Windows with its lines ended by "\n", as on POSIX
};

// The running tool as the system names it: its pid, or on Windows its
// process id, which is also the id of the process group it leads.
using TProcessId = std::int64_t;

struct TToolLaunch {
    std::filesystem::path WorkingDir;
    // Largest file the tool may write, as by `ulimit -f` (POSIX only).
    std::optional<std::uint64_t> FileSizeLimit = {};
    // Standard error is a terminal rather than a file: a pseudo-terminal,
    // or on Windows a console, whose screen's text is then what Err holds.
    bool StderrTerminal = false;
    // Largest address space, as by `ulimit -v`, in bytes (POSIX only).
    std::optional<std::uint64_t> AddressSpaceLimit = {};
    // The same for standard output.
    bool StdoutTerminal = false;
    // Started as this unprivileged user and group, the caller being root
    // (POSIX only).
    std::optional<std::pair<std::uint32_t, std::uint32_t>> User = {};
    // Called in this process with the tool's id while it runs.
    std::function<void(TProcessId)> WhileRunning = {};
    // Windows: the tool leads a process group of its own, so that a console
    // event sent to the group reaches it alone; Ctrl+C is then ignored in
    // it, as CREATE_NEW_PROCESS_GROUP has it. False leaves it in this
    // process's group, where Ctrl+C reaches it.
    bool OwnProcessGroup = true;
};

// Whether RunTool can give a tool a terminal: always on POSIX; on Windows a
// console with a screen, which Wine makes only where it has a display.
bool TerminalAvailable();
// Whether what a terminal gave is its screen's text (a Windows console)
// rather than the bytes written to it (a pseudo-terminal).
bool TerminalIsAScreen();
// Whether it can limit a tool's file size and address space and start it
// as another user: on POSIX only.
bool ProcessLimitsAvailable();

// The longest a run may take before it is killed (and reported as ended by
// SIGKILL), so that a tool that hangs fails its test instead of the suite.
inline constexpr std::chrono::seconds ToolTimeLimit{60};

// Runs `program` with `args`, standard input from /dev/null (NUL) and both
// outputs captured, and waits for it. Throws for a launch the system cannot
// give (the POSIX-only limits on Windows).
TToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const TToolLaunch& launch);

// The names in `dir`, sorted.
std::vector<std::string> DirEntries(const std::filesystem::path& dir);

} // namespace vell::test
