#include "platform/system/Arguments.h"

#include <algorithm>

namespace vell::os {

// The bytes as the shell gave them: file names on POSIX are bytes, and a
// UTF-8 desktop hands UTF-8.
std::vector<std::string> Arguments(int argc, char** argv)
{
    return {argv + std::min(argc, 1), argv + argc};
}

} // namespace vell::os
