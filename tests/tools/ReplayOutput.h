#pragma once

// What the output tests share: the sample pictures in a folder of their
// own, one set of events, and their result written to a plain new file,
// which every other kind of output is compared with.

#include "tools/ToolProcess.h"

#include "support/BmpBytes.h"

#include "platform/files/TemporaryPattern.h"
#include "platform/graphics/bmp/BmpWriter.h"
#include "platform/system/Utf8Path.h"
#include "samples/Samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vell::test {

inline const std::vector<std::string> OutputEvents = {"blend=30", "light", "blur"};

inline std::vector<std::string> WithEvents(std::vector<std::string> args)
{
    args.insert(args.end(), OutputEvents.begin(), OutputEvents.end());
    return args;
}

// The sample pictures in a fresh folder that anyone may read.
struct TPictureDir {
    TempDir Dir;
    TPictureDir()
    {
        namespace fs = std::filesystem;
        fs::permissions(Dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        WriteFile(Dir.Path() / "landscape.bmp", EncodeBmp(samples::MakeLandscape()));
        WriteFile(Dir.Path() / "leafs.bmp", EncodeBmp(samples::MakeLeafs()));
        WriteFile(Dir.Path() / "lens.bmp", EncodeBmp(samples::MakeLens()));
    }
    const std::filesystem::path& Path() const { return Dir.Path(); }
};

inline TToolRun ReplayIn(const std::filesystem::path& dir, const std::vector<std::string>& args,
                         TToolLaunch launch = {})
{
    launch.WorkingDir = dir;
    return RunTool(VELL_REPLAY_EXE, args, launch);
}

// The result of the events written to a plain new file.
inline const std::vector<std::uint8_t>& Reference()
{
    static const std::vector<std::uint8_t> bytes = [] {
        const TPictureDir dir;
        const TToolRun run = ReplayIn(dir.Path(), WithEvents({"-o", "reference.bmp"}));
        EXPECT_EQ(run.Status, 0) << run.Err;
        return ReadFile(dir.Path() / "reference.bmp");
    }();
    return bytes;
}

// The names of a picture folder that also holds `names`, sorted.
inline std::vector<std::string> PicturesAnd(std::vector<std::string> names)
{
    names.insert(names.end(), {"landscape.bmp", "leafs.bmp", "lens.bmp"});
    std::sort(names.begin(), names.end());
    return names;
}

// A landscape of some 70 MB to write: many chunks, so that an interrupt
// lands in the middle of the file.
inline void WriteLargeLandscape(const std::filesystem::path& dir)
{
    BmpLayout large;
    large.Width = 6000;
    large.Height = 4000;
    large.Pixels.assign(std::size_t{6000} * 3 * 4000, 0x40);
    WriteFile(dir / "landscape.bmp", MakeBmp(large));
}

// The tool's temporary file in `dir` once it holds bytes.
inline std::optional<std::filesystem::path> TemporaryFileWithBytes(const std::filesystem::path& dir)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (os::Utf8FromPath(entry.path().filename()).find(os::TemporaryMark) != std::string::npos &&
            entry.file_size(error) > 0 && !error)
            return entry.path();
    return std::nullopt;
}

// Waits for it, up to the tools' time limit.
inline std::optional<std::filesystem::path> WaitForTemporaryFile(const std::filesystem::path& dir)
{
    const auto deadline = std::chrono::steady_clock::now() + ToolTimeLimit;
    std::optional<std::filesystem::path> found;
    while (!(found = TemporaryFileWithBytes(dir)) && std::chrono::steady_clock::now() < deadline) {
    }
    return found;
}

} // namespace vell::test
