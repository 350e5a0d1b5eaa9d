#include "platform/files/posix/DescriptorLinks.h"

namespace vell::os {

// Without /proc the descriptor files are devices (the BSDs' and macOS's
// /dev/fd) or links to them, which lead somewhere that opens by name.
bool InDescriptorFolder(const std::filesystem::path&)
{
    return false;
}

int OwnDescriptor(const std::filesystem::path&)
{
    return -1;
}

} // namespace vell::os
