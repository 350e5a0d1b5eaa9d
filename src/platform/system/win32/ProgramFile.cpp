#include "platform/system/ProgramFile.h"

#include "platform/system/win32/WindowsApi.h"

#include <string>

namespace vell::os {

std::filesystem::path ProgramFile()
{
    // The name may pass MAX_PATH: grow the buffer until it fits.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring name(size, L'\0');
        const DWORD written = ::GetModuleFileNameW(nullptr, name.data(), size);
        if (written == 0)
            return {};
        if (written < size) {
            name.resize(written);
            return std::filesystem::path(name);
        }
    }
    return {};
}

} // namespace vell::os
