#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vell::test {

std::vector<std::string> DirEntries(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::string ReadText(const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = ReadFile(file);
    return {bytes.begin(), bytes.end()};
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecChild(const std::vector<char*>& argv, const TToolLaunch& launch, const std::string& outFile,
                            const std::string& errFile)
{
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(126);
    if (!launch.WorkingDir.empty() && ::chdir(launch.WorkingDir.c_str()) != 0)
        ::_exit(126);
    if (launch.FileSizeLimit) {
        const rlimit limit{static_cast<rlim_t>(*launch.FileSizeLimit), static_cast<rlim_t>(*launch.FileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
    }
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
        ExecChild(argv, launch, outFile, errFile);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");

    TToolRun run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadText(outFile);
    run.Err = ReadText(errFile);
    return run;
}

} // namespace vell::test
