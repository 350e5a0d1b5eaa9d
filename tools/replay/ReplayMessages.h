/*
 * Holds the message texts as constants: those with "%s" are templates that FillMessage completes
 * with the argument, option or file concerned, the others are used as they stand.
 */
#pragma once

#include <string_view>

// The texts the tools add to the platform layer's own, in its namespace,
// so that one name reaches both.
namespace vell::messages {

inline constexpr std::string_view Prefix = "vell-replay: ";
inline constexpr std::string_view UnknownEvent = "unknown event \"%s\"";
// The range repeats MinPosition and MaxPosition in ReplayEvent.cpp; nothing but care keeps them in
// step.
inline constexpr std::string_view BadPosition = "\"%s\": the position must be a whole number from 0 to 100";
// The upper limit is the largest std::int32_t, the type WholeNumber returns.
inline constexpr std::string_view BadCount = "\"%s\": the count must be a whole number from 1 to 2147483647";
// A static_assert in ReplayOptions.cpp ties this 64 to threads::MaxThreads.
inline constexpr std::string_view BadThreads = "\"%s\": the thread count must be a whole number from 1 to 64";
inline constexpr std::string_view UnknownOption = "unknown option \"%s\"";
inline constexpr std::string_view MissingValue = "option %s needs a value";
inline constexpr std::string_view UnknownFormat = "unknown format \"%s\" (bmp or png)";
inline constexpr std::string_view PngNotBuilt = "this vell-replay was built without PNG output";
inline constexpr std::string_view NoEvents = "no events given (try --help)";
inline constexpr std::string_view EmptyPicture = "%s holds no pixels: there is no picture to write";
inline constexpr std::string_view LandscapeChanged = "%s changed while it was being read";
inline constexpr std::string_view StdoutIsTerminal = "standard output is a terminal: redirect it, or give -o FILE";

} // namespace vell::messages
