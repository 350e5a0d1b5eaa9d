#pragma once

// The POSIX form's special files, which Windows has not, and the system's
// words for the failures the tool tests provoke.

#include <gtest/gtest.h>

#include "platform/system/win32/WindowsApi.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace vell::test {

// Each skips the test that asks for it, which looks at IsSkipped() after.
inline void MakeFifo(const std::filesystem::path& /*file*/)
{
    GTEST_SKIP() << "Windows has no FIFOs in its file systems (its named pipes are \\\\.\\pipe\\ names)";
}
inline void BindSocket(const std::filesystem::path& /*file*/)
{
    GTEST_SKIP() << "a socket bound to a file name is a POSIX case here";
}
inline void MakeSymlink(const std::filesystem::path& /*target*/, const std::filesystem::path& /*link*/)
{
    GTEST_SKIP() << "no symbolic links to test with: Wine 8's CreateSymbolicLinkW makes none, and MinGW's "
                    "std::filesystem neither makes nor reads them";
}
inline void LinkToADevice(const std::filesystem::path& /*file*/)
{
    GTEST_SKIP() << "Windows has no /dev: its devices (NUL, CON) are tested by name";
}

// Whether the tests run under Wine rather than Windows itself, where Wine's
// own limits differ.
inline bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

namespace reasons {
// In the system's words, as the tools print them: a missing folder on the
// way and a file where a folder should be are both ERROR_PATH_NOT_FOUND; a
// folder opened as a file is ERROR_ACCESS_DENIED.
inline const std::string NoSuchFolder = std::system_category().message(ERROR_PATH_NOT_FOUND);
inline const std::string IsAFolder = std::system_category().message(ERROR_ACCESS_DENIED);
inline const std::string NotAFolder = std::system_category().message(ERROR_PATH_NOT_FOUND);
} // namespace reasons

} // namespace vell::test
