#pragma once

#include "picture/Rastrum.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace vell {

// The last pass of a slider effect: its pictures (by their journals'
// identities), each picture's version once the pass was done, and the
// position. A pass asked for again with none of them changed would write
// what Work already holds, as the slider's end-of-movement event after its
// move does; it is skipped.
template <std::size_t Inputs>
class TPassMemo {
public:
    using TInputs = std::array<const TRastrum*, Inputs>;

    // Whether Work already holds the pass of Inputs at Position.
    bool Holds(const TInputs& inputs, const TRastrum& work, std::int32_t position)
    {
        const std::lock_guard lock(FMutex);
        if (!FValid || position != FPosition || TSeen::Of(work) != FWork)
            return false;
        for (std::size_t i = 0; i < Inputs; ++i)
            if (TSeen::Of(*inputs[i]) != FInputs[i])
                return false;
        return true;
    }

    void Remember(const TInputs& inputs, const TRastrum& work, std::int32_t position)
    {
        const std::lock_guard lock(FMutex);
        // A pass that writes over one of its inputs gives another result
        // when repeated.
        FValid = true;
        for (const TRastrum* input : inputs)
            FValid = FValid && input != &work;
        FPosition = position;
        FWork = TSeen::Of(work);
        for (std::size_t i = 0; i < Inputs; ++i)
            FInputs[i] = TSeen::Of(*inputs[i]);
    }

private:
    struct TSeen {
        std::uint64_t Identity = 0, Version = 0;
        static TSeen Of(const TRastrum& picture) noexcept
        {
            return {picture.Changes().Identity(), picture.Changes().Version()};
        }
        bool operator==(const TSeen&) const = default;
    };

    std::mutex FMutex;
    bool FValid = false;
    std::int32_t FPosition = 0;
    TSeen FWork;
    std::array<TSeen, Inputs> FInputs{};
};

} // namespace vell
