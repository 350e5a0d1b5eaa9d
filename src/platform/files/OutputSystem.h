#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// The operating system's side of vell-replay's output: open files, where a
// name leads, temporary files and putting one in place. One form per
// system (posix/, win32/); names are UTF-8, and each call that fails throws
// FileError naming the file as the user gave it (`Shown`) or returns the
// system's reason.
namespace vell::os {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using TFile = std::intptr_t;

TFile StandardOutput() noexcept;
TFile StandardError() noexcept;
bool IsTerminal(TFile File) noexcept;

// Writes some of Bytes and returns how many, or sets Error. 0 with no
// error: an interrupt cut the write short before anything was written.
std::size_t WriteSome(TFile File, std::span<const std::uint8_t> Bytes, std::error_code& Error) noexcept;
// Starts sending [Start, End) to the disk and waits for [WaitFrom, Start),
// so that the final flush has little left to do. Best effort.
void SendToDisk(TFile File, std::uint64_t WaitFrom, std::uint64_t Start, std::uint64_t End) noexcept;
std::error_code FlushToDisk(TFile File) noexcept;
std::error_code Close(TFile File) noexcept;

// Where the output named `Name` goes, once the links on the way are
// followed.
struct TOutputPlace {
    enum class TKind {
        Replaced, // a regular file, or none yet: through a temporary file beside it
        Straight, // anything else (a device, a FIFO, a pipe): written in place
        Open,     // a file this process has open already: written into File
    };
    std::string Path;
    TKind Kind = TKind::Replaced;
    TFile File = -1;
};
TOutputPlace PlaceOf(const std::string& Name);

// Opens a Straight place for writing, waiting for a reader where it must
// (until an interrupt ends the wait).
TFile OpenStraight(const std::string& Path, const std::string& Shown);

// A new file in Target's folder, named by TemporaryPattern and hidden,
// with the permissions a file put at Target should have.
struct TTemporary {
    TFile File;
    std::string Path;
};
TTemporary CreateTemporaryBeside(const std::string& Target, const std::string& Shown);
void Remove(const std::string& Path) noexcept;
// Puts the closed Temporary in Target's place in one step: Target is either
// as it was or the new file. Throws std::bad_alloc, with Target as it was,
// when memory for the names in the system's form runs out (Windows).
std::error_code PutInPlace(const std::string& Temporary, const std::string& Target);
// Makes the last PutInPlace into Target's folder survive a crash. Best effort.
void SyncFolderOf(const std::string& Target);

// Makes the folder `Name` and the folders it is in, where they are not yet
// there, and returns the system's reason where it cannot.
std::error_code MakeFolders(const std::string& Name);

// What the help says of -o FILE past its default: the kinds of names of
// this system and what the output does with each.
extern const std::string_view OutputHelp;

} // namespace vell::os
