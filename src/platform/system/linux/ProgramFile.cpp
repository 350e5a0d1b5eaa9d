/*
 * Asks Linux's /proc for the running program's path; a failed read of the link gives an empty
 * path.
 */
#include "platform/system/ProgramFile.h"

#include <system_error>

namespace vell::os {

std::filesystem::path ProgramFile()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

} // namespace vell::os
