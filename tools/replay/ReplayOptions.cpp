/*
 * Turns the command line into a TReplayOptions and answers what follows from it: the output
 * format, the picture files and the help text. ParseReplayOptions walks the arguments with one
 * index, which ParseArgument and TakeValue move on when an option uses up the argument after it.
 * Errors are thrown where they are found but held back until the line has been read to its end.
 */
#include "replay/ReplayOptions.h"

#include "platform/files/OutputSystem.h"
#include "platform/system/Utf8Path.h"
#include "platform/threads/WorkerPool.h"
#include "replay/ReplayMessages.h"
#include "replay/UsageError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace vell::replay {

namespace {

// Stops in the middle of the --out entry, because HelpText puts os::OutputHelp there to finish it
// before HelpAfterOutput goes on with --format.
constexpr std::string_view HelpBeforeOutput =
    R"(Usage: vell-replay [options] EVENT...
Loads landscape.bmp, leafs.bmp and lens.bmp as the vell window does, applies
the events in order as the window's controls would, and writes the work
picture as a 24-bit BMP or, for a name ending in .png, as a PNG.

Events:
  blend=P          move the upper slider to P (0 to 100): leaf blend
  tint=P           move the lower slider to P (0 to 100): tint fade
  blur             click "Blur"
  light            click "Light"
  tick             one tick of "Noise"
  N*EVENT          EVENT N times in a row, e.g. 200*tick

Options:
  --dir DIR         read the three pictures from DIR (default: the working
                    directory)
  --landscape FILE  read the landscape from FILE, as given, instead
  --leafs FILE      read the leaves picture from FILE instead
  --lens FILE       read the lens from FILE instead
  -o, --out FILE    write the result to FILE (default: work.bmp); )";

constexpr std::string_view HelpAfterOutput =
    R"(  --format FORMAT   write bmp or png, whatever FILE's name (default: png for
                    a name ending in .png, else bmp; work.png without -o)
  --threads N       run the effects on N threads, 1 to 64 (default: as many
                    as the window uses)
  --help            show this help and exit
  --version         show the version and exit

Light and Noise draw from one random sequence that starts afresh on every
run, so the same events give the same picture every time.
)";

} // namespace

std::string HelpText()
{
    std::string text(HelpBeforeOutput);
    text.append(os::OutputHelp).append(HelpAfterOutput);
    return text;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has. The casts matter too: tolower is undefined for a negative char, which a UTF-8 byte can
    // be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

TOutputFormat ParseFormat(const std::string& name)
{
    if (SameIgnoringCase(name, "bmp"))
        return TOutputFormat::Bmp;
    if (SameIgnoringCase(name, "png"))
        return TOutputFormat::Png;
    throw EUsageError(FillMessage(messages::UnknownFormat, name));
}

static_assert(threads::MaxThreads == 64, "the help and the message give the largest count");

// An option's two spellings; an empty Short means it has the long one only.
struct TValueOption {
    std::string_view Long;
    std::string_view Short;
};

// Matches "--name VALUE", "--name=VALUE" and, for a short name, "-o VALUE".
// Returns the value and moves `at` past it, or nullopt when `arg` is not
// this option.
std::optional<std::string> TakeValue(const TValueOption& option, std::span<const std::string> args, std::size_t& at)
{
    // A reference to the option itself, so it still names the option in the errors below after
    // `at` has moved on to the value.
    const std::string& arg = args[at];
    std::optional<std::string> value;
    if (arg == option.Long || (!option.Short.empty() && arg == option.Short)) {
        if (at + 1 >= args.size())
            throw EUsageError(FillMessage(messages::MissingValue, arg));
        // The next argument is taken whatever it looks like: "--out --help" names a file "--help"
        // and asks for no help.
        value = args[++at];
    } else if (arg.size() > option.Long.size() && arg.starts_with(option.Long) && arg[option.Long.size()] == '=') {
        // For "--dir=pics" the equals sign is at index 5 and the value starts at 6. Requiring that
        // sign keeps a longer word such as "--direct" from passing as --dir. The short form has no
        // such spelling, so "-o=x" is an unknown option.
        value = arg.substr(option.Long.size() + 1);
    } else {
        return std::nullopt;
    }
    // Catches both "--dir=" and an empty argument after "--dir". The option is named by its own
    // spelling, since `arg` may carry the equals sign.
    if (value->empty())
        throw EUsageError(FillMessage(messages::MissingValue, arg == option.Short ? option.Short : option.Long));
    return value;
}

// Reads the argument at `at` (and the value after it, if it takes one)
// into `options`. Throws EUsageError.
void ParseArgument(TReplayOptions& options, std::span<const std::string> args, std::size_t& at, bool& eventsOnly)
{
    const std::string& arg = args[at];
    // A lone "-" counts as an event here, and ParseEvent refuses it as unknown; as an output name
    // it is read by TakeValue after -o. Once "--" has been seen, even "--help" is parsed as an
    // event.
    if (eventsOnly || !arg.starts_with('-') || arg == "-") {
        options.Events.push_back(ParseEvent(arg));
    } else if (arg == "--") {
        eventsOnly = true;
    } else if (arg == "--help") {
        options.Help = true;
    } else if (arg == "--version") {
        // TakeValue leaves `at` alone when the option is not its own, so the attempts below can
        // follow one another on the same argument.
        options.Version = true;
    } else if (auto dir = TakeValue({"--dir", ""}, args, at)) {
        options.Dir = std::move(*dir);
    } else if (auto landscape = TakeValue({"--landscape", ""}, args, at)) {
        options.Landscape = std::move(landscape);
    } else if (auto leafs = TakeValue({"--leafs", ""}, args, at)) {
        options.Leafs = std::move(leafs);
    } else if (auto lens = TakeValue({"--lens", ""}, args, at)) {
        options.Lens = std::move(lens);
    } else if (auto out = TakeValue({"--out", "-o"}, args, at)) {
        options.Out = std::move(*out);
    } else if (auto format = TakeValue({"--format", ""}, args, at)) {
        options.Format = ParseFormat(*format);
    } else if (auto count = TakeValue({"--threads", ""}, args, at)) {
        // WholeNumber gives nullopt for text such as "4x" or "-1", so the check below must test
        // for a value before it compares.
        options.Threads = WholeNumber(*count);
        if (!options.Threads || *options.Threads < 1 || *options.Threads > threads::MaxThreads)
            throw EUsageError(FillMessage(messages::BadThreads, *count));
    } else {
        throw EUsageError(FillMessage(messages::UnknownOption, arg));
    }
}

} // namespace

// A repeated option overrides the earlier one, while events add up in the order given.
TReplayOptions ParseReplayOptions(std::span<const std::string> Args)
{
    TReplayOptions options;
    options.Out.clear(); // -o never leaves it empty, so empty means not given
    bool eventsOnly = false;
    // --help and --version answer whatever else the line holds, so the
    // first error waits until the whole line has been read.
    std::optional<EUsageError> firstError;
    // ParseArgument may advance `at` as well, past a value; the increment here then steps to the
    // next unread argument, after an error too.
    for (std::size_t at = 0; at < Args.size(); ++at) {
        try {
            ParseArgument(options, Args, at, eventsOnly);
        } catch (const EUsageError& error) {
            if (!firstError)
                firstError = error;
        }
    }
    // Has to wait for the end of the loop, as --format may stand anywhere on the line.
    if (options.Out.empty())
        options.Out = options.Format == TOutputFormat::Png ? "work.png" : "work.bmp";
    if (options.Help || options.Version)
        return options;
    if (firstError)
        throw *firstError;
    // Comes after the return for --help and --version, which need no events.
    if (options.Events.empty())
        throw EUsageError(std::string(messages::NoEvents));
    return options;
}

TOutputFormat OutputFormat(const TReplayOptions& Options)
{
    // An explicit format beats the name: "--format bmp -o x.png" writes a BMP into x.png.
    if (Options.Format)
        return *Options.Format;
    constexpr std::string_view png = ".png";
    const std::string_view out = Options.Out;
    // The length test comes first because the subtraction would wrap around for a shorter name.
    // For "a.PNG" it gives 5 - 4 = 1, and the ending ".PNG" matches.
    const bool pngName = out.size() >= png.size() && SameIgnoringCase(out.substr(out.size() - png.size()), png);
    return pngName ? TOutputFormat::Png : TOutputFormat::Bmp;
}

TPictureFiles PictureFiles(const TReplayOptions& Options)
{
    TPictureFiles files;
    // Each file starts out with its default name. A replacement is used as it is and never joined
    // to Dir: with "--dir pics --lens my.bmp" the landscape and the leaves come from pics, but the
    // lens is my.bmp in the working directory.
    const auto place = [&](std::string& file, const std::optional<std::string>& replacement) {
        if (replacement)
            file = *replacement;
        else if (!Options.Dir.empty())
            file = vell::os::Utf8FromPath(vell::os::PathFromUtf8(Options.Dir) / vell::os::PathFromUtf8(file));
    };
    place(files.Landscape, Options.Landscape);
    place(files.Leafs, Options.Leafs);
    place(files.Lens, Options.Lens);
    return files;
}

} // namespace vell::replay
