// vell-replay: the window's events replayed on BMP files, headless.

#include "platform/files/OutputSystem.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/system/Arguments.h"
#include "platform/system/ErrorOutput.h"
#include "platform/system/Interrupt.h"
#include "replay/ExitStatus.h"
#include "replay/OutputFile.h"
#include "replay/ReplayMessages.h"
#include "replay/ReplayOptions.h"
#include "replay/RunReplay.h"
#include "replay/UsageError.h"
#include "tools/Version.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vell::replay;

// Hands its status back unchanged, so that main can report and return in one statement.
int Fail(std::string_view message, int status)
{
    // In pieces: after a failed allocation there may be no room for a line.
    vell::os::WriteToStandardError(vell::messages::Prefix);
    vell::os::WriteToStandardError(message);
    vell::os::WriteToStandardError("\n");
    return status;
}

// Passed to RunReplay as the progress sink; it adds no newline or prefix, so the text reaches the
// terminal exactly as given.
void ToStderr(std::string_view text)
{
    vell::os::WriteToStandardError(text);
}

} // namespace

int main(int argc, char** argv)
{
    vell::os::LetWritesFailPastLimits();

    const std::vector<std::string> args = vell::os::Arguments(argc, argv);
    TReplayOptions options;
    try {
        options = ParseReplayOptions(args);
    } catch (const EUsageError& error) {
        return Fail(error.Message(), exitstatus::Usage);
    }

    // With both flags set, help wins and the version is not printed. Either way nothing is
    // replayed.
    if (options.Help || options.Version) {
        if (options.Help) {
            const std::string help = HelpText();
            std::fwrite(help.data(), 1, help.size(), stdout);
        }
        else
            std::printf("vell-replay %.*s\n", static_cast<int>(vell::tools::Version.size()), vell::tools::Version.data());
        // Output to stdout is buffered, so a full disk may show only at the flush. The ferror test
        // catches an earlier write that failed even though the flush succeeds.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? exitstatus::Success : exitstatus::Failure;
    }
    // Refused before the pictures are read, as a wrong command line is.
    try {
        CheckOutput(options.Out);
    } catch (const EUsageError& error) {
        return Fail(error.Message(), exitstatus::Usage);
    }

    try {
        // When standard error is redirected the sink is empty, so a log file gets no progress
        // text.
        RunReplay(options, vell::os::IsTerminal(vell::os::StandardError()) ? TProgress::TSink(ToStderr) : TProgress::TSink());
    } catch (const vell::os::EInterrupted& interrupt) {
        // Needs to end the process here: control that got past this handler would reach the
        // success status below.
        vell::os::EndAsBy(interrupt.Signal());
    } catch (const vell::Exception& error) {
        return Fail(error.Message(), exitstatus::Failure);
    } catch (const std::bad_alloc&) {
        // Has to stand before the std::exception handler, which would otherwise take bad_alloc too
        // and print its what() text.
        return Fail(vell::messages::OutOfMemory, exitstatus::Failure);
    } catch (const std::exception& error) {
        return Fail(error.what(), exitstatus::Failure);
    }
    return exitstatus::Success;
}
