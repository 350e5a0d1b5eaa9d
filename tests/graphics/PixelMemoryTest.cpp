// Pixel store memory: ordinary blocks for small stores, huge-page mappings
// for large ones.

#include "platform/graphics/PageSize.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/graphics/PixelStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vell {
namespace {

// The line starting with Field ("VmFlags:", "AnonHugePages:") of the
// mapping that holds Address, or "" where the system does not say.
std::string MappingLine(const void* address, const std::string& field)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-')
            inside = from <= at && at < to;
        else if (inside && line.starts_with(field))
            return line;
    }
    return "";
}

std::string MappingFlags(const void* address)
{
    return MappingLine(address, "VmFlags:");
}

// Selects a page size for the scope, and the one there was after it.
struct TPageSizeScope {
    TPageSize Saved = ActivePageSize();
    explicit TPageSizeScope(TPageSize size) { SelectPageSize(size); }
    ~TPageSizeScope() { SelectPageSize(Saved); }
};

TEST(PixelMemory, GivesZeroedWritableBytesOfEverySize)
{
    // The sizes take in one byte, both sides of the switch to mapped memory, and 24,883,205 bytes,
    // which is no whole number of pages.
    for (const std::size_t size : {std::size_t{1}, limits::MappedStoreBytes - 1, limits::MappedStoreBytes,
                                   std::size_t{3840} * 3 * 2160 + 5}) {
        SCOPED_TRACE(size);
        TPixelMemory zeroed = AllocatePixels(size, true);
        ASSERT_NE(zeroed.get(), nullptr);
        std::size_t nonzero = 0;
        // A step of 4093 is just under a 4096-byte page, so no page of that size is skipped, and
        // large blocks are checked without reading each byte. The last byte is added separately
        // because the step may miss it.
        for (std::size_t i = 0; i < size; i += 4093)
            nonzero += zeroed[i] != 0;
        EXPECT_EQ(nonzero + zeroed[size - 1], 0u);
        TPixelMemory overwrite = AllocatePixels(size, false);
        overwrite[0] = 1;
        overwrite[size - 1] = 2;
        // With a size of 1 both writes land on the same byte, so the second value, 2, is what
        // remains.
        EXPECT_EQ(overwrite[0], size > 1 ? 1 : 2);
        EXPECT_EQ(overwrite[size - 1], 2);
    }
}

TEST(PixelMemory, LargeStoresStartOnAHugePageAndAskForHugePages)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows gives large pages only to a process holding the privilege to lock memory";
#endif
    // The small store needs 640 * 3 * 480 = 921,600 bytes and the large one 24,883,200, which puts
    // them on opposite sides of the mapping threshold.
    const TPixelStore small = TPixelStore::Allocate(640, 480, 24);
    const TPixelStore large = TPixelStore::Allocate(3840, 2160, 24);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.Data()) % limits::HugePageBytes, 0u);
    // Without transparent huge pages the store keeps ordinary pages.
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no transparent huge pages here";
    // The kernel lists "hg" among the flags of a mapping that was advised to use huge pages. The
    // leading space makes the match begin at a flag's start.
    EXPECT_NE(MappingFlags(large.Data()).find(" hg"), std::string::npos) << MappingFlags(large.Data());
    EXPECT_EQ(MappingFlags(small.Data()).find(" hg"), std::string::npos) << MappingFlags(small.Data());
}

TEST(PixelMemory, SmallPagesAreAskedForByNameAndRefuseHugeOnes)
{
    EXPECT_EQ(ChoosePageSize("small"), TPageSize::Small);
    for (const char* other : {static_cast<const char*>(nullptr), "", "huge", "Small", "small "})
        EXPECT_EQ(ChoosePageSize(other), TPageSize::Huge) << (other ? other : "(none)");
#if defined(_WIN32)
    GTEST_SKIP() << "Windows gives large pages only to a process holding the privilege to lock memory";
#endif
    if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no transparent huge pages here";
    const TPageSizeScope pages(TPageSize::Small);
    TPixelStore large = TPixelStore::Allocate(3840, 2160, 24);
    // Touched whole, as a pass does: a system that gives huge pages to any
    // mapping ("always") would have put some there by now.
    for (std::size_t i = 0; i < large.Size(); i += 4096)
        large.Data()[i] = 1;
    EXPECT_NE(MappingFlags(large.Data()).find(" nh"), std::string::npos) << MappingFlags(large.Data());
    EXPECT_NE(MappingLine(large.Data(), "AnonHugePages:").find(" 0 kB"), std::string::npos)
        << MappingLine(large.Data(), "AnonHugePages:");
}

} // namespace
} // namespace vell
