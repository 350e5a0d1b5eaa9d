// The window, driven through its controls, and vell-replay's runner, given
// the same events on the same pictures, leave the same Work byte for byte.

#include "app/vellRastrum.h"
#include "support/Pictures.h"
#include "effects/Random.h"
#include "replay/ReplayEvent.h"
#include "replay/RunEvents.h"
#include "ui/UiSupport.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vell::test {
namespace {

// Odd widths, so that rows carry fill bytes; leaves narrower and taller than
// the landscape, so that only part is shared; a lens that fits in many
// places. Work is the landscape loaded a second time.
void MakePictures(TPictureSet& pictures)
{
    pictures.Landscape = MakeRandom(61, 37, 1);
    pictures.Leafs = MakeRandom(40, 45, 2);
    pictures.Work = MakeRandom(61, 37, 1);
    pictures.Lens = MakeRandom(9, 7, 3);
}

// As a drag of the thumb to Position and its release: a move, then the
// end-of-movement event. A thumb already there only ends a movement.
void Drag(TTrackBar& bar, std::int32_t position)
{
    auto& slider = *static_cast<QSlider*>(Widget(bar));
    slider.setSliderDown(true);
    slider.setSliderPosition(position);
    slider.setSliderDown(false);
}

// Count ticks of the real timer: the box is ticked, and unticked from
// within the last tick, so that no other comes.
void Ticks(TForm_vell& form, std::int32_t count)
{
    std::int32_t ticks = 0;
    const TNotifyEvent handler = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&](TObject* sender) {
        handler(sender);
        if (++ticks == count)
            form.CheckBox1->SetChecked(false);
    };
    QTest::keyClick(Widget(*form.CheckBox1), Qt::Key_Space);
    EXPECT_TRUE(ProcessUntil([&] { return ticks >= count; }, 10000));
    form.Timer1->OnTimer = handler;
    EXPECT_EQ(ticks, count);
    EXPECT_FALSE(form.Timer1->Enabled());
}

// What a user does for each event of the command line.
void Drive(TForm_vell& form, const replay::TReplayEvent& event)
{
    if (event.Event.Kind == TEventKind::Tick) {
        Ticks(form, event.Count);
        return;
    }
    for (std::int32_t i = 0; i < event.Count; ++i)
        switch (event.Event.Kind) {
        case TEventKind::Blend:
            Drag(*form.TrackBar1, event.Event.Position);
            break;
        case TEventKind::Tint:
            Drag(*form.TrackBar3, event.Event.Position);
            break;
        case TEventKind::Blur:
            QTest::mouseClick(Widget(*form.button_blur), Qt::LeftButton);
            break;
        case TEventKind::Light:
            QTest::mouseClick(Widget(*form.Button2), Qt::LeftButton);
            break;
        case TEventKind::Tick:
            break;
        }
}

struct TScript {
    const char* Name;
    std::vector<std::string> Events; // as vell-replay's command line has them
};

void PrintTo(const TScript& script, std::ostream* os) { *os << script.Name; }

class WindowAndReplay : public ::testing::TestWithParam<TScript> {
protected:
    ErrorLog errors;
};

TEST_P(WindowAndReplay, LeaveTheSameWork)
{
    std::vector<replay::TReplayEvent> events;
    for (const std::string& text : GetParam().Events)
        events.push_back(replay::ParseEvent(text));

    TPictureSet replayed;
    MakePictures(replayed);
    RandSeed = 0;
    replay::RunEvents(replayed, events);
    const std::uint32_t replayedSeed = RandSeed;

    TForm_vell form;
    MakePictures(form);
    form.Show();
    ProcessFor(30);
    RandSeed = 0;
    for (const replay::TReplayEvent& event : events)
        Drive(form, event);
    ProcessFor(10);

    EXPECT_EQ(StoreBytes(*form.Work), StoreBytes(*replayed.Work));
    EXPECT_EQ(RandSeed, replayedSeed) << "as many draws from the random sequence";
    EXPECT_TRUE(errors.Messages.empty());
    form.Close();
}

const TScript Scripts[] = {
    {"BlendAt40", {"blend=40"}},
    {"BlendAtBothEnds", {"blend=100", "blend=0"}},
    {"TintAt70", {"tint=70"}},
    {"TintAtBothEnds", {"tint=0", "tint=100"}},
    {"Blur", {"blur"}},
    {"Light", {"light"}},
    {"Tick", {"tick"}},
    {"SliderRepeats", {"blend=30", "blend=30", "3*tint=40"}},
    {"BlurTwice", {"2*blur"}},
    {"LightClicks", {"3*light"}},
    {"NoiseTicks", {"5*tick"}},
    // Light and Noise draw from one sequence, in the order of the events.
    {"LightTickLight", {"light", "tick", "light"}},
    {"BothSliders", {"tint=20", "blend=60", "tint=20", "blend=60"}},
    {"SliderAgainAfterABlur", {"blend=30", "blur", "blend=30"}},
    {"SliderAgainAfterTicks", {"tint=55", "2*tick", "tint=55", "light", "tint=55"}},
    {"LongScript", {"blend=30", "3*light", "2*tick", "blur", "tint=40", "tint=40", "blend=30", "blend=30"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, WindowAndReplay, ::testing::ValuesIn(Scripts),
                         [](const ::testing::TestParamInfo<TScript>& row) { return std::string(row.param.Name); });

} // namespace
} // namespace vell::test
