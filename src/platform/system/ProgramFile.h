#pragma once

#include <filesystem>

namespace vell::os {

// The running program's file, or an empty path where the system does not
// say.
std::filesystem::path ProgramFile();

} // namespace vell::os
