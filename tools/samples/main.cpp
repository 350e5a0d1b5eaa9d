// vell-samples DIR: writes the three pictures the window loads into DIR.
#include "picture/PictureSet.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/system/Arguments.h"
#include "platform/system/Utf8Path.h"
#include "samples/Samples.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Usage = "usage: vell-samples DIR\n";

// The reason of a failed write, or "" where the stream gave none.
std::optional<std::string> Write(const std::filesystem::path& path, const vell::TPixelStore& store)
{
    // Encoding finishes before the file is opened, so an exception thrown here leaves an existing
    // picture untouched.
    const std::vector<std::uint8_t> bytes = vell::EncodeBmp(store);
    // Successful calls need not reset errno, so a value left by earlier work could otherwise be
    // reported as the reason.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so an error that shows only then, such as a full
    // disk, is caught by the test below.
    out.close();
    if (out)
        return std::nullopt;
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    // A name that starts with "-" is taken as an option unless it follows
    // "--", so that "--help" never becomes a folder.
    std::optional<std::filesystem::path> directory;
    bool namesOnly = false;
    int names = 0;
    for (const std::string& arg : vell::os::Arguments(argc, argv)) {
        // Only the first "--" is swallowed: "-- --" names a folder called "--".
        if (!namesOnly && arg == "--") {
            namesOnly = true;
        } else if (!namesOnly && arg == "--help") {
            std::printf("%sWrites landscape.bmp, leafs.bmp and lens.bmp, the pictures vell and\n"
                        "vell-replay read, into DIR, which is made if need be.\n",
                        Usage);
            return 0;
        } else if (!namesOnly && arg == "--version") {
            std::printf("vell-samples %s\n", VELL_VERSION);
            // A lone "-" has size 1 and so passes on as a folder name.
            return 0;
        } else if (!namesOnly && arg.size() > 1 && arg.starts_with('-')) {
            std::fprintf(stderr, "vell-samples: unknown option %s\n%s", arg.c_str(), Usage);
            return 2;
        } else {
            directory = vell::os::PathFromUtf8(arg);
            // A later name replaces an earlier one, but the count makes "a b" end in the usage
            // text. A count of exactly 1 also guarantees that directory holds a value when it is
            // dereferenced below.
            ++names;
        }
    }
    if (names != 1) {
        std::fputs(Usage, stderr);
        return 2;
    }

    std::error_code error;
    // A folder that already exists is no error, so a repeated run gets past this and overwrites
    // the pictures.
    std::filesystem::create_directories(*directory, error);
    if (error) {
        std::fprintf(stderr, "vell-samples: cannot create %s: %s\n", vell::os::Utf8FromPath(*directory).c_str(),
                     error.message().c_str());
        return 1;
    }
    // The names the window looks for.
    const vell::TPictureFiles files;
    // Name is a reference, so files must outlive this table.
    const struct {
        const std::string& Name;
        vell::TPixelStore (*Make)();
    } pictures[] = {
        {files.Landscape, vell::samples::MakeLandscape},
        {files.Leafs, vell::samples::MakeLeafs},
        {files.Lens, vell::samples::MakeLens},
    };
    // The first failure ends the run: if the second picture fails, the first stays on disk and the
    // third is never made.
    for (const auto& picture : pictures) {
        const std::filesystem::path path = *directory / picture.Name;
        // This tests the optional, not the text, so an empty reason still counts as a failure.
        if (const auto reason = Write(path, picture.Make())) {
            std::fprintf(stderr, "vell-samples: cannot write %s%s\n", vell::os::Utf8FromPath(path).c_str(),
                         reason->c_str());
            return 1;
        }
    }
    return 0;
}
