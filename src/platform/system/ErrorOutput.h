#pragma once

#include <string_view>

namespace vell::os {

// Writes UTF-8 text to standard error so that the reader sees its
// characters: on a Windows console through the console's UTF-16 calls, which
// show every character whatever the console's code page; to a file, a pipe
// or a terminal elsewhere as the UTF-8 bytes themselves.
void WriteToStandardError(std::string_view Utf8Text) noexcept;

} // namespace vell::os
