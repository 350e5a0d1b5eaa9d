// What Explorer's Properties and the loader read from each tool: its
// version information and its manifest.

#include "platform/system/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vell::test {
namespace {

std::wstring Wide(const std::string& text)
{
    return {text.begin(), text.end()}; // the paths and the values here are ASCII
}

// A string of the version information's US English table, or "".
std::wstring VersionString(const std::wstring& file, const wchar_t* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<std::byte> info(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data()))
        return {};
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t*>(value);
}

bool HasManifest(const std::wstring& file)
{
    const HMODULE image = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image)
        return false;
    const bool found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr; // RT_MANIFEST
    FreeLibrary(image);
    return found;
}

TEST(ToolResources, EachToolCarriesItsVersionAndAManifest)
{
    const struct {
        const char* Path;
        const wchar_t* OriginalName;
    } tools[] = {
        {VELL_REPLAY_EXE, L"vell-replay.exe"},
        {VELL_SAMPLES_EXE, L"vell-samples.exe"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.Path);
        const std::wstring file = Wide(tool.Path);
        EXPECT_EQ(VersionString(file, L"FileVersion"), Wide(VELL_VERSION));
        EXPECT_EQ(VersionString(file, L"ProductName"), L"vell");
        EXPECT_EQ(VersionString(file, L"OriginalFilename"), tool.OriginalName);
        EXPECT_TRUE(HasManifest(file));
    }
}

} // namespace
} // namespace vell::test
