#include "platform/graphics/PageMemory.h"

#include "platform/system/win32/WindowsApi.h"

#include <new>

namespace vell::os {

namespace {

// The size of a large page where the process may use them, else 0. Large
// pages need the "Lock pages in memory" privilege, which few accounts
// hold; it must be enabled in the process's token before the first use.
std::size_t LargePageBytes() noexcept
{
    static const std::size_t bytes = [] {
        const SIZE_T minimum = ::GetLargePageMinimum();
        HANDLE token = nullptr;
        if (minimum == 0 || !::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return std::size_t{0};
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        bool enabled = false;
        if (::LookupPrivilegeValueW(nullptr, L"SeLockMemoryPrivilege", &privileges.Privileges[0].Luid) &&
            ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr))
            // Succeeds even when the token lacks the privilege, and says so here.
            enabled = ::GetLastError() == ERROR_SUCCESS;
        ::CloseHandle(token);
        return enabled ? static_cast<std::size_t>(minimum) : std::size_t{0};
    }();
    return bytes;
}

std::size_t RoundUp(std::size_t size, std::size_t unit) noexcept
{
    return (size + unit - 1) / unit * unit;
}

} // namespace

std::uint8_t* MapPages(std::size_t size, TPageSize pages)
{
    // Committed pages are zero, large ones too.
    if (const std::size_t large = pages == TPageSize::Huge ? LargePageBytes() : 0)
        if (void* bytes = ::VirtualAlloc(nullptr, RoundUp(size, large), MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                                         PAGE_READWRITE))
            return static_cast<std::uint8_t*>(bytes);
    void* const bytes = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!bytes)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(bytes);
}

void UnmapPages(std::uint8_t* bytes, std::size_t /*size*/) noexcept
{
    ::VirtualFree(bytes, 0, MEM_RELEASE);
}

} // namespace vell::os
