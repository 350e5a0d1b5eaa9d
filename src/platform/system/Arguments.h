#pragma once

#include <string>
#include <vector>

namespace vell::os {

// The program's arguments after its own name, in UTF-8. On Windows they are
// read again from the UTF-16 command line, since argv there holds them in
// the local code page, which cannot spell every name.
std::vector<std::string> Arguments(int argc, char** argv);

} // namespace vell::os
