/*
 * Serves byte ranges from memory, all or nothing.
 */
#include "ByteSource.h"

#include "platform/graphics/Exceptions.h"

#include <cstring>

namespace vell {

void TMemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const
{
    // Compared by subtraction, since offset plus size could wrap around.
    if (offset > FBytes.size() || into.size() > FBytes.size() - offset)
        throw EReadError();
    if (!into.empty())
        std::memcpy(into.data(), FBytes.data() + offset, into.size());
}

} // namespace vell
