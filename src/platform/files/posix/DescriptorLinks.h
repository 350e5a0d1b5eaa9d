#pragma once

#include <filesystem>

// /dev/stdout, /dev/fd/N and /proc/self/fd/N name an open file rather than
// a place in a folder: their link text cannot be followed by name. Linux
// shows them through /proc (linux/); a system without it makes them
// devices, which are written in place, or plain links (posix/).
namespace vell::os {

inline std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Whether the link sits in such a folder.
bool InDescriptorFolder(const std::filesystem::path& link);

// The descriptor such a link stands for, when it is one of this process's:
// written as it is, it keeps the offset and the append mode the caller gave
// it, and needs no permission to open the file again. -1 otherwise.
int OwnDescriptor(const std::filesystem::path& link);

} // namespace vell::os
