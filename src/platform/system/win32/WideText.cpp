/*
 * Converts text between UTF-8 and UTF-16 and prepares file names for Windows calls. Each
 * conversion first asks the system for the size, then fills a string of that size. WidePath
 * resolves a name through FullPathName to learn its real length, and changes the name only when
 * that is too long.
 */
#include "platform/system/win32/WideText.h"

#include "platform/system/win32/WindowsApi.h"

#include <climits>
#include <stdexcept>
#include <cstddef>

namespace vell::os {

namespace {

// Names this long and longer need the \\?\ form: MAX_PATH less the room
// CreateDirectoryW keeps for an 8.3 name.
constexpr std::size_t ShortPathMax = MAX_PATH - 12;

// The conversion calls count in int, so a longer text throws here rather than wrap to a negative
// count.
int Length(std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long for the system");
    return static_cast<int>(size);
}

} // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    // The conversion call fails on a zero length, so empty text returns early.
    if (text.empty())
        return {};
    const int size = Length(text.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), wide);
    return result;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = Length(text.size());
    const int narrow = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(narrow), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), narrow, nullptr, nullptr);
    return result;
}

std::wstring FullPathName(const std::wstring& name)
{
    // Without a buffer the call returns the size with the ending null; once it fits, the length
    // without it. A second result of size or more means the path grew in between.
    const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD written = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size)
        return {};
    full.resize(written);
    return full;
}

std::wstring WidePath(std::string_view utf8Name)
{
    std::wstring name = WideFromUtf8(utf8Name);
    if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\"))
        return name;
    // By the length the system sees: a short name in a deep current folder
    // passes the limit too.
    const std::wstring full = FullPathName(name);
    // With MAX_PATH at 260, a full path of 247 characters keeps its name and one of 248 does not.
    if (full.size() < ShortPathMax)
        return name;
    if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\"))
        return full;
    // A network path \\server\share becomes \\?\UNC\server\share, its own two backslashes dropped.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::error_code LastError() noexcept
{
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

} // namespace vell::os
