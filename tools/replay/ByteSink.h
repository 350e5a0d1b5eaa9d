#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace vell::replay {

// Where an encoder puts the bytes of a file, in pieces of any size. Write
// throws when the bytes cannot be stored or the run has been interrupted.
class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(std::span<const std::uint8_t> Bytes) = 0;
};

// Writes one whole file into the sink it is given.
using TEncoder = std::function<void(TByteSink&)>;

} // namespace vell::replay
