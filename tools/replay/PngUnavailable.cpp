#include "replay/PngWriter.h"

#include "platform/graphics/Exceptions.h"
#include "replay/ReplayMessages.h"

#include <string>

namespace vell::replay {

// Built where libpng is not at hand (the cross builds): asking for PNG is
// refused before anything is written.
std::vector<std::uint8_t> EncodePng(const TPixelStore& /*store*/)
{
    throw Exception(std::string(messages::PngNotBuilt));
}

} // namespace vell::replay
