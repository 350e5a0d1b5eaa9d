/*
 * Gathers the portable mix, tint and blur loops into one set.
 */
#include "effects/portable/PortableKernels.h"

namespace vell::effects::portable {

const TKernels Kernels{TKernelSet::Portable, {MixRow}, {TintRow}, {1, BlurStretch}};

} // namespace vell::effects::portable
