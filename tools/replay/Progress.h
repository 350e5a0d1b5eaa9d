#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vell::replay {

// The progress line of a long run: silent for the first second, then
// "vell-replay: 120 of 400 events" redrawn in place a few times a second,
// and a line end once it has shown anything.
class TProgress {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    using TSink = std::function<void(std::string_view Text)>;

    static constexpr std::chrono::milliseconds Delay{1000};
    static constexpr std::chrono::milliseconds Interval{100};

    TProgress(std::int64_t Total, TSink Sink, TClock Clock = std::chrono::steady_clock::now);
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    ~TProgress();

    void Step(std::int64_t Done);
    // Ends the line, if one was shown. The destructor does it too.
    void Finish();

private:
    std::int64_t FTotal;
    TSink FSink;
    TClock FClock;
    std::chrono::steady_clock::time_point FStart;
    std::chrono::steady_clock::time_point FShownAt;
    bool FShown = false;
    bool FFinished = false;
};

} // namespace vell::replay
