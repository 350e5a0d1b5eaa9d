#include "BmpReader.h"

#include "Exceptions.h"

namespace vell {

// Placeholder until the full reader lands.
PixelStore ReadBmp(std::span<const std::uint8_t> /*file*/)
{
    throw EInvalidGraphic(TFault::Signature);
}

} // namespace vell
