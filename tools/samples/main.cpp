// vell-samples DIR: writes the three pictures the window loads into DIR.
#include "picture/PictureSet.h"
#include "platform/graphics/BmpWriter.h"
#include "samples/Samples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Options {
    std::filesystem::path Directory;
};

bool Write(const std::filesystem::path& path, const vell::PixelStore& store)
{
    const std::vector<std::uint8_t> bytes = vell::EncodeBmp(store);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vell-samples DIR\n");
        return 2;
    }
    const Options options{argv[1]};

    std::error_code error;
    std::filesystem::create_directories(options.Directory, error);
    if (error) {
        std::fprintf(stderr, "vell-samples: cannot create %s\n", options.Directory.c_str());
        return 1;
    }
    // The names the window looks for.
    const vell::TPictureFiles names;
    const struct {
        const std::string& Name;
        vell::PixelStore (*Make)();
    } pictures[] = {
        {names.Landscape, vell::samples::MakeLandscape},
        {names.Leafs, vell::samples::MakeLeafs},
        {names.Lens, vell::samples::MakeLens},
    };
    for (const auto& picture : pictures) {
        const std::filesystem::path path = options.Directory / picture.Name;
        if (!Write(path, picture.Make())) {
            std::fprintf(stderr, "vell-samples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
