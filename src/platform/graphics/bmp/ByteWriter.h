#pragma once

#include <cstdint>
#include <vector>

namespace vell {

// Appends little-endian fields to a byte vector: the writing twin of
// TByteCursor, in the byte order of every BMP field.
class TByteWriter {
public:
    explicit TByteWriter(std::vector<std::uint8_t>& bytes) noexcept : FBytes(bytes) {}

    void U8(std::uint8_t value) { FBytes.push_back(value); }
    void U16(std::uint32_t value)
    {
        U8(static_cast<std::uint8_t>(value));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

private:
    std::vector<std::uint8_t>& FBytes;
};

} // namespace vell
