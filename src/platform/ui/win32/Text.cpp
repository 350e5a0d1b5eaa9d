/*
 * Reads a window's UTF-16 text and returns it as UTF-8.
 */
#include "platform/ui/win32/Native.h"

namespace vell {

std::string WindowText(HWND Window)
{
    // One more for the terminator, which the resize below drops again.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    return os::Utf8FromWide(text);
}

} // namespace vell
