/*
 * Keeps one program-wide choice of instruction set, made from what the processor supports on first
 * use and replaced through SelectPath.
 */
#include "effects/Paths.h"

namespace vell::effects {

namespace {

TPath BestPath() noexcept
{
    return PathAvailable(TPath::Avx2) ? TPath::Avx2 : TPath::Portable;
}

TPath& Current() noexcept
{
    // Only the initialisation is synchronised; later changes are plain writes, so select a path
    // before other threads read it.
    static TPath path = BestPath();
    return path;
}

} // namespace

bool PathAvailable(TPath path) noexcept
{
    switch (path) {
    case TPath::Portable:
        return true;
    case TPath::Avx2:
#ifdef VELL_HAVE_AVX2_PATH
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

TPath ActivePath() noexcept
{
    return Current();
}

void SelectPath(TPath path) noexcept
{
    Current() = PathAvailable(path) ? path : TPath::Portable;
}

} // namespace vell::effects
