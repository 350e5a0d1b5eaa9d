/*
 * Turns the arguments into a TSamplesOptions in one pass, stopping at the first option that
 * decides the outcome and counting names to tell whether exactly one folder was given.
 */
#include "samples/SamplesOptions.h"

#include "platform/graphics/Exceptions.h"
#include "replay/ReplayMessages.h"
#include "replay/UsageError.h"

namespace vell::samples {

TSamplesOptions ParseSamplesOptions(std::span<const std::string> Args)
{
    TSamplesOptions options;
    bool namesOnly = false;
    int names = 0;
    for (const std::string& arg : Args) {
        if (!namesOnly && arg == "--") {
            namesOnly = true;
        } else if (!namesOnly && arg == "--help") {
            options.Help = true;
            return options;
        } else if (!namesOnly && arg == "--version") {
            options.Version = true;
            return options;
        } else if (!namesOnly && arg.size() > 1 && arg.starts_with('-')) {
            // A lone "-" fails the size test above and so counts as a name.
            throw replay::EUsageError(FillMessage(messages::UnknownOption, arg));
        } else {
            options.Dir = arg;
            ++names;
        }
    }
    // For "a b" the loop leaves Dir at "b" with names at 2, so it is cleared here.
    if (names != 1)
        options.Dir.reset();
    return options;
}

} // namespace vell::samples
