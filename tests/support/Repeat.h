#pragma once

#include <cstddef>
#include <string>

namespace vell::test {

// `part` written `times` times: long names, of one-byte or longer
// characters.
inline std::string Repeat(const std::string& part, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

} // namespace vell::test
