#pragma once

#include "platform/graphics/Exceptions.h"

#include <string>

namespace vell::replay {

// A command line that cannot be run.
class EUsageError : public Exception {
public:
    explicit EUsageError(const std::string& message) : Exception(message) {}
};

} // namespace vell::replay
