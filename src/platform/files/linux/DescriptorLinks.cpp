/*
 * Asks procfs whether a link names an open descriptor, and takes the number from the link's own
 * name.
 */
#include "platform/files/posix/DescriptorLinks.h"

#include <string>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vell::os {

bool InDescriptorFolder(const std::filesystem::path& link)
{
    struct statfs fs {};
    return ::statfs(FolderOf(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

int OwnDescriptor(const std::filesystem::path& link)
{
    std::error_code error;
    // Resolving turns /proc/self/fd into the folder with the process number, the form compared
    // below.
    const std::filesystem::path folder = std::filesystem::canonical(FolderOf(link), error);
    const std::string number = link.filename().string();
    // Nine digits at most keep std::stoi from overflowing: 999999999 still fits an int.
    if (error || folder != std::filesystem::path("/proc") / std::to_string(::getpid()) / "fd" || number.empty() ||
        number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(number);
}

} // namespace vell::os
