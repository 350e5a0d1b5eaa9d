#include "platform/system/ProgramFile.h"

namespace vell::os {

// POSIX has no call that names the running program's file; its callers
// fall back to the name the toolkit was given.
std::filesystem::path ProgramFile()
{
    return {};
}

} // namespace vell::os
