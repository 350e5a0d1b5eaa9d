#pragma once

#include "picture/PictureSet.h"
#include "replay/ReplayEvent.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vell::replay {

// What the result is written as.
enum class TOutputFormat { Bmp, Png };

// Everything the command line says, read before anything is run.
struct TReplayOptions {
    std::string Dir;                      // where the three pictures are; empty: the working directory
    std::optional<std::string> Landscape; // a file in place of DIR/landscape.bmp, taken as given
    std::optional<std::string> Leafs;
    std::optional<std::string> Lens;
    std::string Out = "work.bmp";
    std::optional<TOutputFormat> Format;  // --format; without it, Out's ending decides
    std::optional<std::int32_t> Threads;  // none: as many as the window uses
    std::vector<TReplayEvent> Events;
    bool Help = false;
    bool Version = false;
};

// Reads the arguments after the program name. Throws EUsageError.
TReplayOptions ParseReplayOptions(std::span<const std::string> Args);

// The files to load, in the window's names unless the options replace them.
TPictureFiles PictureFiles(const TReplayOptions& Options);

// The format given, else PNG for an output name ending in ".png" in any
// case, else BMP.
TOutputFormat OutputFormat(const TReplayOptions& Options);

// What --help prints.
std::string HelpText();

} // namespace vell::replay
