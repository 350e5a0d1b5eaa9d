#include "platform/graphics/DiskFile.h"

#include "platform/system/win32/WideText.h"
#include "platform/system/win32/WindowsApi.h"

#include <algorithm>

namespace vell::os {

namespace {

// ReadFile takes a 32-bit count.
constexpr std::size_t MostPerRead = std::size_t{1} << 30;

HANDLE AsHandle(TFileHandle handle) noexcept
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

bool OpenDiskFile(const std::string& name, TDiskFile& file) noexcept
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    try {
        // Shared with readers only, as the component library opens a picture:
        // one that another program has open for writing, or is writing now,
        // does not open. A directory does not open without
        // FILE_FLAG_BACKUP_SEMANTICS.
        handle = ::CreateFileW(WidePath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    } catch (...) {
        return false;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // A pipe, a console or NUL has no size to check a header against.
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) || size.QuadPart < 0) {
        ::CloseHandle(handle);
        return false;
    }
    file = {reinterpret_cast<TFileHandle>(handle), static_cast<std::uint64_t>(size.QuadPart)};
    return true;
}

bool ReadDiskFile(TFileHandle handle, std::uint64_t offset, std::span<std::uint8_t> into) noexcept
{
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        const auto wanted = static_cast<DWORD>(std::min(into.size() - done, MostPerRead));
        // An error, or a file that shrank since it was opened.
        if (!::ReadFile(AsHandle(handle), into.data() + done, wanted, &got, &position) || got == 0)
            return false;
        done += got;
    }
    return true;
}

void CloseDiskFile(TFileHandle handle) noexcept
{
    ::CloseHandle(AsHandle(handle));
}

} // namespace vell::os
