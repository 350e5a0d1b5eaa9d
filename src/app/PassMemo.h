#pragma once

#include "effects/Event.h"
#include "picture/PictureSet.h"

#include <array>
#include <cstdint>

namespace vell {

// The window's last slider pass: the event, and each picture as it was once
// the pass was done (its identity and version). The same pass asked for
// again with no picture changed would write what Work already holds, as the
// slider's end-of-movement event after its move does; the window skips it.
class TPassMemo {
public:
    // Whether Work already holds what Event would write.
    bool Holds(const TPictureSet& Pictures, const TEvent& Event) const noexcept;
    // Event has just run on Pictures.
    void Remember(const TPictureSet& Pictures, const TEvent& Event) noexcept;

private:
    struct TSeen {
        std::uint64_t Identity = 0, Version = 0;
        bool operator==(const TSeen&) const = default;
    };
    using TPicturesSeen = std::array<TSeen, 4>; // Landscape, Leafs, Work, Lens
    static TPicturesSeen Seen(const TPictureSet& Pictures) noexcept;

    bool FValid = false;
    TEvent FEvent;
    TPicturesSeen FPictures{};
};

} // namespace vell
