/*
 * Turns one event argument into a TReplayEvent and counts what a list of them stands for.
 * ParseEvent works from the left: a count before the star, then the name, then a position after
 * the equals sign. WholeNumber reads both numbers, and whatever fails, the error quotes the whole
 * argument.
 */
#include "replay/ReplayEvent.h"

#include "replay/ReplayMessages.h"
#include "replay/UsageError.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

namespace vell::replay {

namespace {

constexpr std::int32_t MinPosition = 0;
constexpr std::int32_t MaxPosition = 100; // both sliders run from Min 0 to Max 100

// The events that take no position.
constexpr std::pair<std::string_view, TEventKind> Buttons[] = {
    {"blur", TEventKind::Blur},
    {"light", TEventKind::Light},
    {"tick", TEventKind::Tick},
};

} // namespace

std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    // Checked first because from_chars would accept a leading minus sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 2147483648 is out of range here and gives nullopt.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

TReplayEvent ParseEvent(std::string_view Text)
{
    const std::string argument(Text);
    TReplayEvent event;

    std::string_view rest = Text;
    // Only the first star splits: "2*3*tick" gives a count of 2 and leaves "3*tick", which is no
    // known name.
    if (const auto star = rest.find('*'); star != std::string_view::npos) {
        const auto count = WholeNumber(rest.substr(0, star));
        if (!count || *count < 1)
            throw EUsageError(FillMessage(messages::BadCount, argument));
        event.Count = *count;
        rest.remove_prefix(star + 1);
    }

    const auto equals = rest.find('=');
    // Without an equals sign `equals` is npos, and substr then takes all of `rest`.
    const std::string_view name = rest.substr(0, equals);
    if (name == "blend" || name == "tint") {
        event.Event.Kind = name == "blend" ? TEventKind::Blend : TEventKind::Tint;
        const auto position = equals == std::string_view::npos ? std::nullopt : WholeNumber(rest.substr(equals + 1));
        if (!position || *position < MinPosition || *position > MaxPosition)
            throw EUsageError(FillMessage(messages::BadPosition, argument));
        event.Event.Position = *position;
        return event;
    }
    // A button with a position, such as "tick=5", skips the table and ends as an unknown event.
    if (equals == std::string_view::npos)
        for (const auto& [buttonName, kind] : Buttons)
            if (name == buttonName) {
                event.Event.Kind = kind;
                return event;
            }
    throw EUsageError(FillMessage(messages::UnknownEvent, argument));
}

std::int64_t TotalEvents(std::span<const TReplayEvent> Events) noexcept
{
    // 64 bits wide, since two events of the largest count already exceed 32.
    std::int64_t total = 0;
    for (const TReplayEvent& event : Events)
        total += event.Count;
    return total;
}

} // namespace vell::replay
