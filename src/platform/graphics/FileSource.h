#pragma once

#include "bmp/ByteSource.h"
#include "DiskFile.h"

#include <cstdint>
#include <string>

namespace vell {

// A file opened for reading, read by position. Only regular disk files
// open; the name is UTF-8.
class TFileSource final : public TByteSource {
public:
    // Throws EFOpenError with the name as given.
    explicit TFileSource(const std::string& fileName);
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    std::uint64_t Size() const noexcept override { return FSize; }
    void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;

private:
    os::TFileHandle FHandle = -1;
    std::uint64_t FSize = 0;
};

} // namespace vell
