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
#include "replay/ReplayMessages.h"
#include "samples/Samples.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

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
    using namespace vell::replay;
    // A name that starts with "-" is taken as an option unless it follows
    // "--", so that "--help" never becomes a folder.
    std::optional<std::string> directory;
    bool namesOnly = false;
    int names = 0;
    for (const std::string& arg : vell::os::Arguments(argc, argv)) {
        if (!namesOnly && arg == "--") {
            namesOnly = true;
        } else if (!namesOnly && arg == "--help") {
            std::printf("%.*sWrites landscape.bmp, leafs.bmp and lens.bmp, the pictures vell and\n"
                        "vell-replay read, into DIR, which is made if need be.\n",
                        static_cast<int>(Usage.size()), Usage.data());
            return 0;
        } else if (!namesOnly && arg == "--version") {
            std::printf("vell-samples %s\n", VELL_VERSION);
            return 0;
        } else if (!namesOnly && arg.size() > 1 && arg.starts_with('-')) {
            Fail(vell::FillMessage(vell::messages::UnknownOption, arg), 2);
            vell::os::WriteToStandardError(Usage);
            return 2;
        } else {
            directory = arg;
            ++names;
        }
    }
    if (names != 1) {
        vell::os::WriteToStandardError(Usage);
        return 2;
    }

    try {
        if (const std::error_code error = vell::os::MakeFolders(*directory))
            throw vell::FileError(vell::messages::CannotCreateFolder, *directory, error, vell::TFault::FileCreate);
        // The names the window looks for.
        const vell::TPictureFiles files;
        const struct {
            const std::string& Name;
            vell::TPixelStore (*Make)();
        } pictures[] = {
            {files.Landscape, vell::samples::MakeLandscape},
            {files.Leafs, vell::samples::MakeLeafs},
            {files.Lens, vell::samples::MakeLens},
        };
        for (const auto& picture : pictures) {
            const std::string path =
                vell::os::Utf8FromPath(vell::os::PathFromUtf8(*directory) / vell::os::PathFromUtf8(picture.Name));
            WriteOutput(path, vell::EncodeBmp(picture.Make()));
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
