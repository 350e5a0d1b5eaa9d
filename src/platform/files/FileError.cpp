/*
 * Joins the filled pattern, a colon and the system's message into one exception.
 */
#include "platform/files/FileError.h"

#include <string>

namespace vell {

Exception FileError(std::string_view Pattern, std::string_view FileName, std::error_code Error, TFault Fault)
{
    return Exception(FillMessage(Pattern, FileName) + ": " + Error.message(), Fault);
}

} // namespace vell
