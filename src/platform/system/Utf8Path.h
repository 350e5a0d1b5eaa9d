#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vell::os {

// A path from UTF-8 text, and its UTF-8 text back. On POSIX both keep the
// bytes as they are; on Windows a path holds UTF-16, and a plain string
// would be read and written in the local code page instead.
inline std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vell::os
