/*
 * Runs a tool in a forked child and hands back its exit status and what it wrote. RunTool prepares
 * the paths, the argument array and, if asked for, a pseudo-terminal before the fork; the child
 * then redirects its descriptors, applies the limits and the user, and executes the program. The
 * parent runs the caller's WhileRunning callback first and only then starts polling for the end,
 * killing the child once ToolTimeLimit has passed. Terminal output is collected during that
 * polling, while output sent to files is read after the child has been reaped.
 */
#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vell::test {

bool TerminalAvailable()
{
    return true;
}

// Drain returns the stream of bytes as it passed through the terminal, control characters
// included, not the picture a screen would show after them.
bool TerminalIsAScreen()
{
    return false;
}

bool ProcessLimitsAvailable()
{
    return true;
}

namespace {

std::string ReadText(const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    return {bytes.begin(), bytes.end()};
}

// A pseudo-terminal whose other end the child takes as standard error.
class TTerminal {
public:
    TTerminal()
    {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The other end can be opened only after grantpt and unlockpt.
        if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0 || ::ptsname(FMaster) == nullptr)
            throw std::runtime_error("no pseudo-terminal");
        // Copied, because ptsname may return a buffer that its next call overwrites.
        FSlaveName = ::ptsname(FMaster);
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;
    ~TTerminal() { ::close(FMaster); }

    const std::string& SlaveName() const noexcept { return FSlaveName; }

    // Takes what has been written so far; waits up to `timeoutMs` for it.
    void Drain(std::string& into, int timeoutMs)
    {
        pollfd fd{FMaster, POLLIN, 0};
        // Only the first poll waits; after a chunk has come, the rest is taken only if it is
        // already there. A hang-up with nothing left to read ends the loop too.
        while (::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t got = ::read(FMaster, buffer, sizeof buffer);
            if (got <= 0)
                return;
            into.append(buffer, static_cast<std::size_t>(got));
            timeoutMs = 0;
        }
    }

private:
    int FMaster = -1;
    std::string FSlaveName;
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecChild(const std::vector<char*>& argv, const TToolLaunch& launch, const std::string& outFile,
                            const std::string& errFile, const char* terminal)
{
    // The outputs are opened before the change of folder, limits and user, so their paths and
    // permissions are those of the parent. A step that fails here ends the child with 126, a
    // failed exec with 127, and the caller sees either as the run's status.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = launch.StdoutTerminal ? ::open(terminal, O_RDWR | O_NOCTTY)
                                          : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = launch.StderrTerminal ? ::open(terminal, O_RDWR | O_NOCTTY)
                                          : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(126);
    // From here on a relative program path is looked up from WorkingDir.
    if (!launch.WorkingDir.empty() && ::chdir(launch.WorkingDir.c_str()) != 0)
        ::_exit(126);
    const auto setLimit = [](int resource, const std::optional<std::uint64_t>& bytes) {
        const rlimit limit{static_cast<rlim_t>(*bytes), static_cast<rlim_t>(*bytes)};
        if (::setrlimit(resource, &limit) != 0)
            ::_exit(126);
    };
    if (launch.FileSizeLimit)
        setLimit(RLIMIT_FSIZE, launch.FileSizeLimit);
    if (launch.AddressSpaceLimit)
        setLimit(RLIMIT_AS, launch.AddressSpaceLimit);
    // Groups go first and the user last: once setuid has given up root, the other two calls would
    // be refused.
    if (launch.User && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(launch.User->second)) != 0 ||
                        ::setuid(static_cast<uid_t>(launch.User->first)) != 0))
        ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

TToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const TToolLaunch& launch)
{
    // The captured outputs live apart from the working directory, whose
    // contents the tests inspect.
    const TempDir capture;
    const std::string outFile = (capture.Path() / "stdout").string();
    const std::string errFile = (capture.Path() / "stderr").string();
    std::optional<TTerminal> terminal;
    if (launch.StderrTerminal || launch.StdoutTerminal)
        terminal.emplace();

    // `argv` points into these strings, so the vector must be complete before the first pointer is
    // taken; growing it later could move them. All of it is built before the fork because the
    // child may not allocate.
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        ExecChild(argv, launch, outFile, errFile, terminal ? terminal->SlaveName().c_str() : nullptr);

    TToolRun run;
    // With both outputs on the terminal they arrive mixed in run.Err, and run.Out stays empty.
    std::string& onTerminal = launch.StderrTerminal ? run.Err : run.Out;
    if (launch.WhileRunning)
        launch.WhileRunning(child);
    // The limit counts from the callback's return, so time spent in WhileRunning is not part of
    // it.
    const auto deadline = std::chrono::steady_clock::now() + ToolTimeLimit;
    int status = 0;
    for (;;) {
        // A terminal holds little; it is read while the child runs.
        if (terminal)
            terminal->Drain(onTerminal, 20);
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            throw std::runtime_error("waitpid failed");
        // The loop goes on after the kill until waitpid has reaped the child, which then gives
        // status 128 + 9 = 137.
        if (std::chrono::steady_clock::now() > deadline)
            ::kill(child, SIGKILL);
        if (!terminal)
            ::usleep(2000);
    }
    // Picks up what was written between the last round's Drain and the child's end.
    if (terminal)
        terminal->Drain(onTerminal, 0);
    if (!launch.StderrTerminal)
        run.Err = ReadText(errFile);
    if (!launch.StdoutTerminal)
        run.Out = ReadText(outFile);

    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace vell::test
