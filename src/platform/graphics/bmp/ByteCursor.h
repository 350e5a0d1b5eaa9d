#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vell {

// Reads little-endian fields from untrusted bytes. Every read first asks
// whether the bytes are there and throws EReadError when they are not; it
// never returns zeros past the end.
class TByteCursor {
public:
    explicit TByteCursor(std::span<const std::uint8_t> bytes) noexcept : FBytes(bytes) {}

    std::size_t Position() const noexcept { return FPosition; }
    std::size_t Left() const noexcept { return FBytes.size() - FPosition; }
    bool Has(std::size_t count) const noexcept { return count <= Left(); }

    // Throws EReadError unless `count` more bytes are there.
    void Need(std::size_t count) const;

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32();
    void Skip(std::size_t count);
    std::span<const std::uint8_t> Take(std::size_t count);

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

} // namespace vell
