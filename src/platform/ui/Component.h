#pragma once

#include "platform/graphics/Object.h"

namespace vell {

// Anything a form owns: its controls and its timers.
class TComponent : public TObject {};

} // namespace vell
