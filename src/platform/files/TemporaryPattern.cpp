#include "platform/files/TemporaryPattern.h"

#include <algorithm>

namespace vell::os {

namespace {

constexpr std::string_view RandomPart = "XXXXXX";

} // namespace

std::string TemporaryPattern(std::string_view FileName, std::size_t NameMax)
{
    const std::size_t added = 1 + TemporaryMark.size() + RandomPart.size();
    std::size_t keep = NameMax > added ? std::min(FileName.size(), NameMax - added) : 0;
    // Back off to the start of a character: a byte 10xxxxxx continues one.
    if (keep < FileName.size())
        while (keep > 0 && (static_cast<unsigned char>(FileName[keep]) & 0xC0) == 0x80)
            --keep;
    std::string pattern = ".";
    pattern.append(FileName.substr(0, keep));
    pattern.append(TemporaryMark);
    pattern.append(RandomPart);
    return pattern;
}

} // namespace vell::os
