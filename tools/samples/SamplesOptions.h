#pragma once

#include <optional>
#include <span>
#include <string>

namespace vell::samples {

// Everything vell-samples' command line says, read before anything is
// written.
struct TSamplesOptions {
    std::optional<std::string> Dir; // none: the line names no folder, or more than one
    bool Help = false;
    bool Version = false;
};

// Reads the arguments after the program name. A name that starts with "-"
// is an option unless it follows "--", so that "--help" never becomes a
// folder; the first of --help, --version and an unknown option decides.
// Throws replay::EUsageError for the unknown option.
TSamplesOptions ParseSamplesOptions(std::span<const std::string> Args);

} // namespace vell::samples
