#include "platform/system/ErrorOutput.h"

#include "platform/system/win32/WideText.h"
#include "platform/system/win32/WindowsApi.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vell::os {

namespace {

// Some consoles take no more than about 64 KB in one WriteConsoleW.
constexpr std::size_t MostPerWrite = 8192;

bool IsConsole(HANDLE handle) noexcept
{
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
           ::GetConsoleMode(handle, &mode);
}

} // namespace

void WriteToStandardError(std::string_view text) noexcept
{
    std::fflush(stderr);
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    if (IsConsole(console)) {
        try {
            const std::wstring wide = WideFromUtf8(text);
            std::wstring_view rest = wide;
            while (!rest.empty()) {
                DWORD written = 0;
                std::size_t take = std::min(rest.size(), MostPerWrite);
                // Never half of a character beyond the first 65536.
                if (take < rest.size() && IS_HIGH_SURROGATE(rest[take - 1]))
                    --take;
                const auto count = static_cast<DWORD>(take);
                if (!::WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0)
                    return;
                rest.remove_prefix(written);
            }
            return;
        } catch (...) {
            // Out of memory for the UTF-16 text: the bytes as they are.
        }
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace vell::os
