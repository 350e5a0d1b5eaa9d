// vell-samples DIR: writes the three pictures the window loads into DIR.
#include "picture/PictureSet.h"
#include "platform/files/FileError.h"
#include "platform/files/OutputSystem.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/graphics/Exceptions.h"
#include "platform/graphics/Messages.h"
#include "platform/system/Arguments.h"
#include "platform/system/ErrorOutput.h"
#include "platform/system/Interrupt.h"
#include "platform/system/Utf8Path.h"
#include "replay/OutputFile.h"
#include "replay/UsageError.h"
#include "samples/Samples.h"
#include "samples/SamplesOptions.h"
#include "tools/Version.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Ends in a space and no newline, since Fail writes the message straight after it on the same
// line.
constexpr std::string_view Prefix = "vell-samples: ";
constexpr std::string_view Usage = "usage: vell-samples DIR\n";

// The message in vell-replay's form, this tool's name before it.
int Fail(std::string_view message, int status)
{
    vell::os::WriteToStandardError(Prefix);
    vell::os::WriteToStandardError(message);
    vell::os::WriteToStandardError("\n");
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = vell::os::Arguments(argc, argv);
    vell::samples::TSamplesOptions options;
    try {
        options = vell::samples::ParseSamplesOptions(args);
    } catch (const vell::replay::EUsageError& error) {
        // Fail's result is dropped because the usage line still has to follow the message; the
        // same status is returned below.
        Fail(error.Message(), 2);
        vell::os::WriteToStandardError(Usage);
        return 2;
    }
    if (options.Help) {
        // Usage brings its own newline, so the description starts on a line of its own. The
        // precision argument bounds the read, as a string_view need not end in a null.
        std::printf("%.*sWrites landscape.bmp, leafs.bmp and lens.bmp, the pictures vell and\n"
                    "vell-replay read, into DIR, which is made if need be.\n",
                    static_cast<int>(Usage.size()), Usage.data());
        return 0;
    }
    if (options.Version) {
        std::printf("vell-samples %.*s\n", static_cast<int>(vell::tools::Version.size()), vell::tools::Version.data());
        return 0;
    }
    // Reached with no name or with several, as the parser clears Dir for both. No single argument
    // is at fault, so just the usage line is printed.
    if (!options.Dir) {
        vell::os::WriteToStandardError(Usage);
        return 2;
    }
    const std::string& directory = *options.Dir;

    try {
        // A zero error code converts to false and lets the run go on; anything else stops it
        // before a picture is made.
        if (const std::error_code error = vell::os::MakeFolders(directory))
            throw vell::FileError(vell::messages::CannotCreateFolder, directory, error, vell::TFault::FileCreate);
        // The names the window looks for.
        const vell::TPictureFiles files;
        // The names are references into files, which therefore has to outlive this table. The
        // makers are function pointers, so a picture is built only when its turn comes in the
        // loop.
        const struct {
            const std::string& Name;
            vell::TPixelStore (*Make)();
        } pictures[] = {
            {files.Landscape, vell::samples::MakeLandscape},
            {files.Leafs, vell::samples::MakeLeafs},
            {files.Lens, vell::samples::MakeLens},
        };
        for (const auto& picture : pictures) {
            // The join is done on path objects, which put in the separator where one is needed,
            // and the result goes back to UTF-8 for WriteOutput.
            const std::string path =
                vell::os::Utf8FromPath(vell::os::PathFromUtf8(directory) / vell::os::PathFromUtf8(picture.Name));
            // Each picture is written before the next is made, so a failure on the second leaves
            // the first in the folder.
            vell::replay::WriteOutput(path, vell::EncodeBmp(picture.Make()));
        }
    } catch (const vell::os::EInterrupted& interrupt) {
        vell::os::EndAsBy(interrupt.Signal());
    } catch (const vell::Exception& error) {
        return Fail(error.Message(), 1);
    } catch (const std::bad_alloc&) {
        return Fail(vell::messages::OutOfMemory, 1);
    } catch (const std::exception& error) {
        return Fail(error.what(), 1);
    }
    return 0;
}
