#include "effects/Random.h"

namespace vell {

std::uint32_t RandSeed = 0;

} // namespace vell
