#pragma once

#include "platform/graphics/Exceptions.h"

#include <string_view>
#include <system_error>

namespace vell {

// `Pattern` filled with the file's name as the user gave it, then the
// system's reason for `Error`: the one shape of every refusal to create or
// write an output.
Exception FileError(std::string_view Pattern, std::string_view FileName, std::error_code Error, TFault Fault);

} // namespace vell
