#pragma once

// Small BMP files built in memory, for tests that need a header saying
// exactly one thing.

#include "platform/graphics/bmp/BmpFormat.h"
#include "platform/graphics/bmp/ByteWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace vell::test {

struct BmpLayout {
    std::int32_t Width = 1;
    std::int32_t Height = 1;          // negative: top-down
    std::uint16_t BitCount = 24;
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 0;
    std::vector<std::uint32_t> Palette{};   // 0x00RRGGBB entries, written as B, G, R, 0
    std::vector<std::uint32_t> Masks{};     // written just after a 40-byte header
    std::vector<std::uint8_t> Pixels{};     // exactly as they stand in the file
};

// A file with a 40-byte header; the pixel offset points just past the
// palette.
inline std::vector<std::uint8_t> MakeBmp(const BmpLayout& layout)
{
    const std::uint32_t offset = static_cast<std::uint32_t>(bmp::FileHeaderBytes + bmp::InfoHeaderBytes +
                                                            4 * layout.Masks.size() + 4 * layout.Palette.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    TByteWriter put(out);
    put.U32(offset + static_cast<std::uint32_t>(layout.Pixels.size()));
    put.U32(0);
    put.U32(offset);
    put.U32(bmp::InfoHeaderBytes);
    put.I32(layout.Width);
    put.I32(layout.Height);
    put.U16(1);
    put.U16(layout.BitCount);
    put.U32(layout.Compression);
    put.U32(static_cast<std::uint32_t>(layout.Pixels.size()));
    put.U32(2835);
    put.U32(2835);
    put.U32(layout.ColorsUsed);
    put.U32(0);
    for (const std::uint32_t mask : layout.Masks)
        put.U32(mask);
    for (const std::uint32_t colour : layout.Palette)
        put.U32(colour & 0xFFFFFF);
    out.insert(out.end(), layout.Pixels.begin(), layout.Pixels.end());
    return out;
}

inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// "dir/file" as the system joins a folder and a name: with a backslash on
// Windows.
inline std::string Joined(const std::string& dir, const std::string& file)
{
    return dir + static_cast<char>(std::filesystem::path::preferred_separator) + file;
}

// A scratch directory of its own, removed with the object. create_directory
// answers false for a name already taken, so no two tests share one.
class TempDir {
public:
    TempDir()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device seed;
        std::mt19937_64 names(seed());
        for (int tries = 0; tries < 100 && FPath.empty(); ++tries) {
            const std::filesystem::path candidate = base / ("vell-test-" + std::to_string(names() % 1000000000000));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                // Only this user's, as mkdtemp makes it.
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
                FPath = candidate;
            }
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const noexcept { return FPath; }

private:
    std::filesystem::path FPath;
};

} // namespace vell::test
