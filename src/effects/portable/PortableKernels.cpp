#include "effects/portable/PortableKernels.h"

namespace vell::effects::portable {

namespace {

void NothingStreamed() noexcept {}

} // namespace

// The plain loops store through the caches whatever they are asked.
const TKernels Kernels{TKernelSet::Portable, {MixRow, MixRow}, {TintRow, TintRow}, {1, BlurStretch}, NothingStreamed};

} // namespace vell::effects::portable
