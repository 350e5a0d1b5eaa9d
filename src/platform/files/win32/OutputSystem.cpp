#include "platform/files/OutputSystem.h"

#include "platform/files/FileError.h"
#include "platform/files/TemporaryPattern.h"

#include "platform/graphics/Messages.h"
#include "platform/system/win32/WideText.h"
#include "platform/system/win32/WindowsApi.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>

namespace vell::os {

namespace {

using vell::os::LastError;
using vell::os::Utf8FromWide;
using vell::os::WidePath;

// WriteFile takes a 32-bit count.
constexpr std::size_t MostPerWrite = std::size_t{1} << 30;
// NTFS, FAT and ReFS names hold 255 UTF-16 units, never fewer than the
// UTF-8 bytes of the same name: a limit in bytes is on the safe side.
constexpr std::size_t NameMax = 255;
// New names to try when the random one is taken.
constexpr int NameTries = 100;
// How long a replace that another run's open or rename keeps from going
// through is tried again: other runs of the tool are done within some
// milliseconds, a program that keeps the file open is reported after it.
constexpr ULONGLONG ReplaceRetryMs = 1000;
constexpr DWORD LongestPauseMs = 32;

HANDLE AsHandle(TFile file) noexcept
{
    return reinterpret_cast<HANDLE>(file);
}

[[noreturn]] void CannotCreate(const std::string& shown, std::error_code error)
{
    throw FileError(messages::FCreateError, shown, error, TFault::FileCreate);
}

std::error_code AccessDenied() noexcept
{
    return {ERROR_ACCESS_DENIED, std::system_category()};
}

// What the system answers to writing a folder as a file.
std::error_code IsADirectory() noexcept
{
    return AccessDenied();
}

// The folder part of a name, with its separator, and the file's own name.
std::pair<std::string, std::string> Split(const std::string& name)
{
    const std::size_t at = name.find_last_of("\\/:");
    if (at == std::string::npos)
        return {"", name};
    return {name.substr(0, at + 1), name.substr(at + 1)};
}

// Whether the name is a device, a console or a pipe: its full name is then
// in the device namespace (\\.\NUL, \\.\CON, \\.\pipe\x), as reserved
// names such as NUL or COM1.txt are in any folder.
bool IsDevice(const std::wstring& name)
{
    return name.starts_with(L"\\\\.\\") || vell::os::FullPathName(name).starts_with(L"\\\\.\\");
}

// The name at the end of any symbolic links, or "" where it cannot be had.
std::string FinalName(const std::wstring& name)
{
    const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::wstring final(MAX_PATH, L'\0');
    DWORD written = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (written >= final.size()) {
        final.assign(written + 1, L'\0');
        written = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(file);
    if (written == 0 || written >= final.size())
        return {};
    final.resize(written);
    return Utf8FromWide(final);
}

// Whether another program has `name` open in a way that keeps it from
// being replaced: the system reports that as "access denied", the same as
// a file one may not change at all.
bool HeldOpen(const std::wstring& name)
{
    const HANDLE file = ::CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

std::string RandomLetters(std::size_t count)
{
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string text(count, ' ');
    for (char& c : text)
        c = letters[pick(random)];
    return text;
}

} // namespace

TFile StandardOutput() noexcept
{
    // Written with WriteFile, past the C library's text mode: the bytes
    // reach a pipe or a file as they are.
    return reinterpret_cast<TFile>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

TFile StandardError() noexcept
{
    return reinterpret_cast<TFile>(::GetStdHandle(STD_ERROR_HANDLE));
}

bool IsTerminal(TFile file) noexcept
{
    DWORD mode = 0;
    return ::GetFileType(AsHandle(file)) == FILE_TYPE_CHAR && ::GetConsoleMode(AsHandle(file), &mode);
}

std::size_t WriteSome(TFile file, std::span<const std::uint8_t> bytes, std::error_code& error) noexcept
{
    DWORD written = 0;
    if (!::WriteFile(AsHandle(file), bytes.data(), static_cast<DWORD>(std::min(bytes.size(), MostPerWrite)), &written,
                     nullptr)) {
        // Cancelled by a console event, which the caller looks at next.
        if (::GetLastError() != ERROR_OPERATION_ABORTED)
            error = LastError();
        return 0;
    }
    if (written == 0 && !bytes.empty())
        error = {ERROR_DISK_FULL, std::system_category()};
    return written;
}

void SendToDisk(TFile /*file*/, std::uint64_t /*waitFrom*/, std::uint64_t /*start*/, std::uint64_t /*end*/) noexcept
{
    // Windows has no call that starts the writeback of a range; the final
    // FlushFileBuffers sends it all.
}

std::error_code FlushToDisk(TFile file) noexcept
{
    return ::FlushFileBuffers(AsHandle(file)) ? std::error_code() : LastError();
}

std::error_code Close(TFile file) noexcept
{
    return ::CloseHandle(AsHandle(file)) ? std::error_code() : LastError();
}

TOutputPlace PlaceOf(const std::string& name)
{
    using TKind = TOutputPlace::TKind;
    const std::wstring wide = WidePath(name);
    if (IsDevice(wide))
        return {name, TKind::Straight};
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // None yet, or not to be had: making the temporary file says why.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {name, TKind::Replaced};
    const std::string final = FinalName(wide);
    const DWORD finalAttributes = final.empty() ? attributes : ::GetFileAttributesW(WidePath(final).c_str());
    if (finalAttributes != INVALID_FILE_ATTRIBUTES && (finalAttributes & FILE_ATTRIBUTE_DIRECTORY))
        CannotCreate(name, IsADirectory());
    // Windows refuses to replace a read-only file, as copy does; Wine
    // replaces it. Refused here on both, before anything is written.
    if (finalAttributes != INVALID_FILE_ATTRIBUTES && (finalAttributes & FILE_ATTRIBUTE_READONLY))
        CannotCreate(name, AccessDenied());
    // A link whose target is not there yet is replaced itself.
    return {final.empty() ? name : final, TKind::Replaced};
}

TFile OpenStraight(const std::string& path, const std::string& shown)
{
    const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        CannotCreate(shown, LastError());
    return reinterpret_cast<TFile>(file);
}

TTemporary CreateTemporaryBeside(const std::string& target, const std::string& shown)
{
    const auto [folder, fileName] = Split(target);
    if (fileName.empty())
        CannotCreate(shown, IsADirectory());
    const std::string pattern = folder + TemporaryPattern(fileName, NameMax);
    const std::size_t random = pattern.size() - 6;
    for (int attempt = 0;; ++attempt) {
        std::string path = pattern.substr(0, random) + RandomLetters(6);
        // Hidden while it exists, as a dot file is on POSIX.
        const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return {reinterpret_cast<TFile>(file), std::move(path)};
        if (::GetLastError() != ERROR_FILE_EXISTS || attempt == NameTries)
            CannotCreate(shown, LastError());
    }
}

void Remove(const std::string& path) noexcept
{
    try {
        ::DeleteFileW(WidePath(path).c_str());
    } catch (...) {
        // Out of memory for the name: the hidden file stays, as after a crash.
    }
}

std::error_code PutInPlace(const std::string& temporary, const std::string& target)
{
    const std::wstring from = WidePath(temporary);
    const std::wstring to = WidePath(target);
    // The new file shows as the old one did: hidden only if it was.
    const DWORD old = ::GetFileAttributesW(to.c_str());
    const DWORD mine = ::GetFileAttributesW(from.c_str());
    if (mine != INVALID_FILE_ATTRIBUTES) {
        DWORD shown = mine & ~FILE_ATTRIBUTE_HIDDEN;
        if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_HIDDEN))
            shown |= FILE_ATTRIBUTE_HIDDEN;
        ::SetFileAttributesW(from.c_str(), shown == 0 ? FILE_ATTRIBUTE_NORMAL : shown);
    }
    // Made read-only since it was looked at: refused as Windows does.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
        return AccessDenied();
    // Unlike rename on POSIX, std::rename does not replace a file here;
    // nor does MoveFileExW while anyone has the target open, as another
    // run of the tool does for a moment to look at it or to replace it.
    const ULONGLONG start = ::GetTickCount64();
    for (DWORD pause = 1;; pause = std::min(2 * pause, LongestPauseMs)) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        const std::error_code error = LastError();
        const bool passing = error.value() == ERROR_SHARING_VIOLATION || error.value() == ERROR_ACCESS_DENIED;
        if (passing && ::GetTickCount64() - start < ReplaceRetryMs) {
            ::Sleep(pause);
            continue;
        }
        return error.value() == ERROR_ACCESS_DENIED && HeldOpen(to)
                   ? std::error_code(ERROR_SHARING_VIOLATION, std::system_category())
                   : error;
    }
}

void SyncFolderOf(const std::string& /*target*/)
{
    // MOVEFILE_WRITE_THROUGH has made the move itself durable.
}

std::error_code MakeFolders(const std::string& name)
{
    const std::wstring wide = WidePath(name);
    if (::CreateDirectoryW(wide.c_str(), nullptr))
        return {};
    const std::error_code error = LastError();
    if (error.value() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? std::error_code()
                                                                                                 : error;
    }
    // The folder it is in is missing: made first, unless it is a root or
    // a drive, which cannot be made.
    const std::size_t end = name.find_last_not_of("\\/");
    const std::string parent = end == std::string::npos ? "" : Split(name.substr(0, end + 1)).first;
    const std::size_t parentEnd = parent.find_last_not_of("\\/");
    if (error.value() != ERROR_PATH_NOT_FOUND || parentEnd == std::string::npos || parent[parentEnd] == ':')
        return error;
    if (const std::error_code made = MakeFolders(parent.substr(0, parentEnd + 1)))
        // A file where a folder should be: the path is not there.
        return made.value() == ERROR_ALREADY_EXISTS ? error : made;
    return ::CreateDirectoryW(wide.c_str(), nullptr) ? std::error_code() : LastError();
}

const std::string_view OutputHelp =
    R"(an existing
                    FILE is replaced only once the new one is complete, and a
                    read-only one is refused (a symbolic link made by mklink
                    is followed; a hard link, mklink /H, is replaced, its
                    other names keep the old file); a reserved device name
                    such as NUL or CON, in any folder, and a named pipe are
                    written straight through; "-" is standard output
)";

} // namespace vell::os
