#include "Peers.h"

#include <cstdlib>

namespace vell::bench {

// This build found no OpenCV: the effects benchmark registers no peers.
bool PeersHeld() noexcept
{
    return false;
}

void PeersOnOneThread() {}

void PeerBlend(const TRastrum&, const TRastrum&, TRastrum&, int)
{
    std::abort();
}

void PeerCross(const TRastrum&, TRastrum&)
{
    std::abort();
}

} // namespace vell::bench
