#include "platform/files/OutputSystem.h"

namespace vell::os {

// POSIX has no call that starts a range's write-back without waiting for
// it: the final flush sends everything.
void SendToDisk(TFile, std::uint64_t, std::uint64_t, std::uint64_t) noexcept {}

} // namespace vell::os
