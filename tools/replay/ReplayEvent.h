#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vell::replay {

// The window's events, by the control that raises them.
enum class TEventKind {
    Blend, // TrackBar1 moved to Position
    Tint,  // TrackBar3 moved to Position
    Blur,  // a click on "Blur"
    Light, // a click on "Light"
    Tick,  // one tick of Timer1 while "Noise" is ticked
};

// One event of the command line, Count times in a row.
struct TReplayEvent {
    TEventKind Kind = TEventKind::Blur;
    std::int32_t Position = 0; // sliders only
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
