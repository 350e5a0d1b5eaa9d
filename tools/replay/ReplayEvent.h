#pragma once

#include "effects/Event.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vell::replay {

// One event of the command line, Count times in a row.
struct TReplayEvent {
    TEvent Event;
    std::int32_t Count = 1;
    friend bool operator==(const TReplayEvent&, const TReplayEvent&) = default;
};

// Reads "blend=P", "tint=P", "blur", "light", "tick", each optionally as
// "N*EVENT". Throws EUsageError naming the argument.
TReplayEvent ParseEvent(std::string_view Text);

// A plain run of decimal digits, nothing else: no sign, no spaces.
std::optional<std::int32_t> WholeNumber(std::string_view Text);

// Events the list stands for, repetitions counted.
std::int64_t TotalEvents(std::span<const TReplayEvent> Events) noexcept;

} // namespace vell::replay
