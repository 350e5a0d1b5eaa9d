/*
 * Passes the bytes to stderr unconverted and flushes them; failures go unreported.
 */
#include "platform/system/ErrorOutput.h"

#include <cstdio>

namespace vell::os {

void WriteToStandardError(std::string_view text) noexcept
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace vell::os
