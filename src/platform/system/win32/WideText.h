#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The UTF-16 the Windows API takes, made from the UTF-8 the program keeps.
namespace vell::os {

// Invalid UTF-8 becomes U+FFFD, as the system itself converts.
std::wstring WideFromUtf8(std::string_view Text);
std::string Utf8FromWide(std::wstring_view Text);

// The name made absolute, as the system resolves it (reserved names such as
// NUL come out as \\.\NUL), or "" where it cannot.
std::wstring FullPathName(const std::wstring& Name);

// The UTF-16 name to hand the system's W calls: the name itself, or where
// its full path passes MAX_PATH the \\?\ form of that path, which has no
// such limit.
std::wstring WidePath(std::string_view Utf8Name);

// The calling thread's last error, with its text from the system.
std::error_code LastError() noexcept;

} // namespace vell::os
