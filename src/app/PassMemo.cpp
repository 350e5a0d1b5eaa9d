#include "app/PassMemo.h"

namespace vell {

namespace {

// The passes whose repeat gives what they gave: the blur reads what it
// writes, and the light and the noise draw from the random sequence.
bool Repeatable(TEventKind kind) noexcept
{
    return kind == TEventKind::Blend || kind == TEventKind::Tint;
}

} // namespace

TPassMemo::TPicturesSeen TPassMemo::Seen(const TPictureSet& Pictures) noexcept
{
    const TRastrum* pictures[] = {Pictures.Landscape.get(), Pictures.Leafs.get(), Pictures.Work.get(), Pictures.Lens.get()};
    TPicturesSeen seen{};
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (pictures[i])
            seen[i] = {pictures[i]->Identity(), pictures[i]->Version()};
    return seen;
}

bool TPassMemo::Holds(const TPictureSet& Pictures, const TEvent& Event) const noexcept
{
    return FValid && Event == FEvent && Seen(Pictures) == FPictures;
}

void TPassMemo::Remember(const TPictureSet& Pictures, const TEvent& Event) noexcept
{
    FValid = Repeatable(Event.Kind);
    FEvent = Event;
    FPictures = Seen(Pictures);
}

} // namespace vell
