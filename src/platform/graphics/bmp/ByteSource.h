#pragma once

#include <cstdint>
#include <span>

namespace vell {

// Where a picture's bytes come from: memory or an open file. The reader asks
// for exactly the ranges it needs, so that it can refuse a file from its
// headers before it reads (or allocates for) the rest.
class TByteSource {
public:
    virtual ~TByteSource() = default;

    virtual std::uint64_t Size() const noexcept = 0;

    // Fills `into` with the bytes at `offset`. Throws EReadError when the
    // range passes the end or the bytes cannot be read.
    virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const = 0;
};

class TMemorySource final : public TByteSource {
public:
    explicit TMemorySource(std::span<const std::uint8_t> bytes) noexcept : FBytes(bytes) {}

    std::uint64_t Size() const noexcept override { return FBytes.size(); }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;

private:
    std::span<const std::uint8_t> FBytes;
};

} // namespace vell
