/*
 * Picks the one effect an event stands for and hands it the pictures as raw pointers. These are
 * null for pictures that were never loaded or are already released, and none is checked here.
 * Position reaches only the two slider effects.
 */
#include "effects/Event.h"

#include "effects/Blur.h"
#include "effects/LeafBlend.h"
#include "effects/LensLight.h"
#include "effects/Noise.h"
#include "effects/TintFade.h"

namespace vell {

void RunEvent(TPictureSet& Pictures, const TEvent& Event)
{
    switch (Event.Kind) {
    case TEventKind::Blend:
        LeafBlend(Pictures.Leafs.get(), Pictures.Landscape.get(), Pictures.Work.get(), Event.Position);
        break;
    case TEventKind::Tint:
        TintFade(Pictures.Landscape.get(), Pictures.Work.get(), Event.Position);
        break;
    case TEventKind::Blur:
        Blur(Pictures.Landscape.get(), Pictures.Work.get());
        break;
    case TEventKind::Light:
        LensLight(Pictures.Landscape.get(), Pictures.Lens.get(), Pictures.Work.get());
        break;
    case TEventKind::Tick:
        Noise(Pictures.Landscape.get(), Pictures.Work.get());
        break;
    }
}

} // namespace vell
