#include "replay/Progress.h"

#include "replay/ReplayMessages.h"

#include <string>
#include <utility>

namespace vell::replay {

TProgress::TProgress(std::int64_t Total, TSink Sink, TClock Clock)
    : FTotal(Total), FSink(std::move(Sink)), FClock(std::move(Clock)), FStart(FClock())
{
}

TProgress::~TProgress()
{
    Finish();
}

void TProgress::Step(std::int64_t Done)
{
    const auto now = FClock();
    if (FFinished || now - FStart < Delay)
        return;
    // The last step is always drawn, so that the line ends on the total.
    if (FShown && now - FShownAt < Interval && Done != FTotal)
        return;
    // Built by appending: GCC 12 at -O3 warns wrongly (-Wrestrict) about a
    // literal put before a string.
    std::string line = "\r";
    line.append(messages::Prefix).append(std::to_string(Done)).append(" of ").append(std::to_string(FTotal)).append(" events");
    FSink(line);
    FShown = true;
    FShownAt = now;
}

void TProgress::Finish()
{
    if (FShown && !FFinished)
        FSink("\n");
    FFinished = true;
}

} // namespace vell::replay
