/*
 * Lists a directory's entry names as UTF-8, sorted because directory iteration has no fixed order
 * and tests compare whole lists.
 */
#include "tools/ToolProcess.h"

#include "platform/system/Utf8Path.h"

#include <algorithm>

namespace vell::test {

std::vector<std::string> DirEntries(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(os::Utf8FromPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vell::test
