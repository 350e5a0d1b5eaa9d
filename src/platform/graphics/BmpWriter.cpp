#include "BmpWriter.h"

#include "Exceptions.h"

namespace vell {

// Placeholder until the writer lands.
std::vector<std::uint8_t> EncodeBmp(const PixelStore& /*store*/)
{
    throw EWriteError();
}

} // namespace vell
