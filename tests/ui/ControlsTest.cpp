/*
 * Drives a track bar, a check box, a button and a timer with synthetic keys, mouse events and real
 * waiting, then compares what their handlers recorded. Each test gets a newly shown ControlsForm,
 * whose OnChange handler appends the bar's position to Seen and whose button handler counts
 * Clicks. A track bar movement reports its steps and then its end, so a single step leaves the
 * same position twice. Mouse tests ask the Qt style where the thumb lies, because that depends on
 * the style and not on fixed coordinates.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "ui/UiSupport.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <vector>

namespace vell {
namespace {

class ControlsForm : public TForm {
public:
    ControlsForm()
    {
        SetBounds(10, 10, 300, 200);
        Bar = CreateComponent<TTrackBar>();
        Bar->SetBounds(0, 0, 165, 25);
        Bar->SetMax(100);
        Bar->SetTabOrder(0);
        Box = CreateComponent<TCheckBox>();
        Box->SetBounds(0, 40, 60, 17);
        Box->SetTabOrder(1);
        Button = CreateComponent<TButton>();
        Button->SetBounds(0, 70, 60, 25);
        Button->SetCaption("Press");
        Button->SetTabOrder(2);
        Button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, Button);
            ++Clicks;
        };
        Timer = CreateComponent<TTimer>();
        // Kept off so that no ticks arrive until the timer test enables it; the other tests let
        // the event loop run too.
        Timer->SetEnabled(false);
        Timer->SetInterval(1);
        // Attached after the range is set, so that setup adds nothing to Seen. The handler reads
        // Position itself, which makes the tests fail if OnChange is raised before the position is
        // updated.
        Bar->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, Bar);
            Seen.push_back(Bar->Position());
        };
    }
    TTrackBar* Bar;
    TCheckBox* Box;
    TButton* Button;
    TTimer* Timer;
    std::vector<int> Seen;
    int Clicks = 0;
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<ControlsForm>();
        form->Show();
        test::ProcessFor(20);
        // The cast relies on the track bar's widget being a QSlider.
        slider = static_cast<QSlider*>(Widget(*form->Bar));
    }
    // Where the style puts the thumb at a position.
    QRect HandleAt(int position) const
    {
        // Fills in the style option by hand, so the thumb can be located for a position without
        // moving the slider. The tick marks are included because they can shift the thumb. It
        // serves horizontal bars only.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = option.sliderValue = position;
        option.orientation = Qt::Horizontal;
        option.tickPosition = slider->tickPosition();
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    }

    std::unique_ptr<ControlsForm> form;
    QSlider* slider = nullptr;
};

TEST_F(ControlsTest, TrackBarKeepsTheDefaultsOfTheComponentLibrary)
{
    EXPECT_EQ(form->Bar->Min(), 0);
    EXPECT_EQ(form->Bar->LineSize(), 1);
    EXPECT_EQ(form->Bar->PageSize(), 2);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider->tickInterval(), 1);
}

struct KeyCase {
    const char* Name;
    // Names the row in test output in place of its bytes.
    friend void PrintTo(const KeyCase& row, std::ostream* os) { *os << row.Name; }
    int Start;
    Qt::Key Key;
    int Expected;
};

// ControlsTest is a plain fixture, so WithParamInterface supplies GetParam beside it.
class TrackBarKeyTest : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

// Each key gives its step and then the end of the movement, both with the
// position already updated, changed or not.
TEST_P(TrackBarKeyTest, KeyRaisesItsStepAndTheEndOfMovement)
{
    const KeyCase& c = GetParam();
    form->Bar->SetPosition(c.Start);
    // Setting the position from code must stay silent; otherwise Seen would already hold an entry
    // before the key is pressed.
    ASSERT_TRUE(form->Seen.empty()) << "setting Position raised OnChange";
    slider->setFocus();
    QTest::keyClick(slider, c.Key);
    // For "right" from 50 this is 51 for the step and 51 for the end. For "left_at_min" it is 0
    // and 0, although nothing moved.
    EXPECT_EQ(form->Seen, (std::vector<int>{c.Expected, c.Expected}));
    EXPECT_EQ(form->Bar->Position(), c.Expected);
}

// Up adds like right and down subtracts like left. The page keys move by the default page size of
// 2, and Home and End reach 0 and 100 from any start.
INSTANTIATE_TEST_SUITE_P(Keys, TrackBarKeyTest,
    ::testing::Values(
        KeyCase{"right", 50, Qt::Key_Right, 51},
        KeyCase{"left", 50, Qt::Key_Left, 49},
        KeyCase{"up", 50, Qt::Key_Up, 51},
        KeyCase{"down", 50, Qt::Key_Down, 49},
        KeyCase{"left_at_min", 0, Qt::Key_Left, 0},
        KeyCase{"right_at_max", 100, Qt::Key_Right, 100},
        KeyCase{"page_up", 50, Qt::Key_PageUp, 52},
        KeyCase{"page_down", 50, Qt::Key_PageDown, 48},
        KeyCase{"home", 37, Qt::Key_Home, 0},
        KeyCase{"end", 37, Qt::Key_End, 100}),
    [](const auto& row) { return std::string(row.param.Name); });

struct ButtonKeyCase {
    const char* Name;
    friend void PrintTo(const ButtonKeyCase& row, std::ostream* os) { *os << row.Name; }
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Clicks;
};

class ButtonKeyTest : public ControlsTest, public ::testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(ButtonKeyTest, FocusedButtonClicksOnSpaceReturnAndKeypadEnterAlone)
{
    const ButtonKeyCase& c = GetParam();
    form->Button->SetFocus();
    QTest::keyClick(Widget(*form->Button), c.Key, c.Modifiers);
    EXPECT_EQ(form->Clicks, c.Clicks);
}

// Qt marks the keypad's Enter with KeypadModifier, so that modifier must not block the click,
// while Shift, Control and Alt must. The keypad digit shows that the modifier alone does not cause
// one.
INSTANTIATE_TEST_SUITE_P(Keys, ButtonKeyTest,
    ::testing::Values(
        ButtonKeyCase{"space", Qt::Key_Space, Qt::NoModifier, 1},
        ButtonKeyCase{"return", Qt::Key_Return, Qt::NoModifier, 1},
        ButtonKeyCase{"keypad_enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        ButtonKeyCase{"shift_return", Qt::Key_Return, Qt::ShiftModifier, 0},
        ButtonKeyCase{"ctrl_keypad_enter", Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, 0},
        ButtonKeyCase{"alt_keypad_enter", Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier, 0},
        ButtonKeyCase{"keypad_digit", Qt::Key_5, Qt::KeypadModifier, 0}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(ControlsTest, ClickOnTheChannelPagesAndEndsTheMovement)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.orientation = Qt::Horizontal;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The thumb stands at 0, so a point 40 pixels past its right edge lies in the channel.
    const QPoint rightOfHandle(handle.right() + 40, handle.center().y());
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, rightOfHandle);
    // The press pages from 0 to 2, and the release reports 2 again as the end of the movement.
    EXPECT_EQ(form->Seen, (std::vector<int>{2, 2}));
}

struct ChannelCase {
    const char* Name;
    friend void PrintTo(const ChannelCase& row, std::ostream* os) { *os << row.Name; }
    TTrackBarOrientation Orientation;
    // Where the click lands, from the thumb's centre.
    QPoint Offset;
    int Expected;
};

class ChannelClickTest : public ControlsTest, public ::testing::WithParamInterface<ChannelCase> {};

// Qt's vertical sliders grow upward: a click above the thumb adds a page.
TEST_P(ChannelClickTest, ClickPagesTowardItAsTheValuesRunOnScreen)
{
    const ChannelCase& c = GetParam();
    form->Bar->SetOrientation(c.Orientation);
    // A vertical bar needs its long side upright, or there would be no channel 30 pixels above and
    // below the thumb.
    if (c.Orientation == TTrackBarOrientation::trVertical)
        form->Bar->SetBounds(0, 0, 25, 165);
    form->Bar->SetPosition(50);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = 50;
    option.orientation = slider->orientation();
    // QSlider draws a vertical slider with its minimum at the bottom, which the style knows as
    // upside down; the option has to say the same.
    option.upsideDown = slider->orientation() == Qt::Vertical;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handle.center() + c.Offset);
    EXPECT_EQ(form->Seen, (std::vector<int>{c.Expected, c.Expected}));
}

// Screen y grows downward, so the offset of -30 is above the thumb and gives 50 + 2 = 52, while
// +30 gives 48.
INSTANTIATE_TEST_SUITE_P(Directions, ChannelClickTest,
    ::testing::Values(
        ChannelCase{"right", TTrackBarOrientation::trHorizontal, QPoint(30, 0), 52},
        ChannelCase{"left", TTrackBarOrientation::trHorizontal, QPoint(-30, 0), 48},
        ChannelCase{"above", TTrackBarOrientation::trVertical, QPoint(0, -30), 52},
        ChannelCase{"below", TTrackBarOrientation::trVertical, QPoint(0, 30), 48}),
    [](const auto& row) { return std::string(row.param.Name); });

// The first position, paging by 2 from `from`, where the thumb is no longer
// left of x.
int ReachedAt(const std::function<QRect(int)>& handleAt, int from, int x)
{
    int position = from;
    while (handleAt(position).right() < x)
        position += 2;
    return position;
}

TEST_F(ControlsTest, HoldingInTheChannelPagesUntilTheThumbReachesThePointer)
{
    const auto handleAt = [this](int position) { return HandleAt(position); };
    // Lists the positions that paging passes through, both ends included: steps(2, 6) is 2, 4, 6.
    // The distance must be a multiple of the page size for the last one to appear.
    const auto steps = [](int from, int to) {
        std::vector<int> positions;
        for (int p = from; p <= to; p += 2)
            positions.push_back(p);
        return positions;
    };
    const int y = HandleAt(0).center().y();
    const QPoint first(HandleAt(30).center().x(), y);
    // The search starts at 2 because the press itself already pages there from 0.
    const int firstStop = ReachedAt(handleAt, 2, first.x());
    // Pressed without a release, so the slider keeps repeating while the loop runs.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(form->Seen, std::vector<int>{2}) << "the press pages at once";
    ASSERT_TRUE(test::ProcessUntil([&] { return form->Bar->Position() >= firstStop; }, 10000));
    // Gives further repeats time to overshoot, so that the comparison below would catch them.
    test::ProcessFor(250);
    EXPECT_EQ(form->Seen, steps(2, firstStop)) << "one change a repeat, none after the thumb reached the pointer";

    // Further along, the paging goes on to the pointer's new place.
    const QPoint second(HandleAt(70).center().x(), y);
    // Paging resumes from where it stopped, so the search starts at firstStop instead of 2.
    const int secondStop = ReachedAt(handleAt, firstStop, second.x());
    QTest::mouseMove(slider, second);
    ASSERT_TRUE(test::ProcessUntil([&] { return form->Bar->Position() >= secondStop; }, 10000));
    test::ProcessFor(250);
    EXPECT_EQ(form->Seen, steps(2, secondStop));

    // Behind the thumb or off the slider, it waits: it never turns round.
    QTest::mouseMove(slider, QPoint(HandleAt(10).center().x(), y));
    test::ProcessFor(250);
    // The x is still ahead of the thumb; being below the slider is what has to hold the paging
    // back.
    QTest::mouseMove(slider, QPoint(slider->width() - 2, slider->height() + 20));
    test::ProcessFor(250);
    EXPECT_EQ(form->Bar->Position(), secondStop);

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 2, slider->height() + 20));
    std::vector<int> expected = steps(2, secondStop);
    // The release adds one more entry with the unchanged position: the end of the movement.
    expected.push_back(secondStop);
    EXPECT_EQ(form->Seen, expected) << "the release ends the movement";
    // This point is inside the slider and ahead of the thumb, where a held button would have paged
    // on.
    QTest::mouseMove(slider, QPoint(slider->width() - 2, y));
    test::ProcessFor(150);
    EXPECT_EQ(form->Seen, expected) << "nothing repeats after the release";
}

TEST_F(ControlsTest, DraggingTheThumbReportsEveryStepAndTheRelease)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.orientation = Qt::Horizontal;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The option's position was left at its default of 0, which is where a new bar's thumb stands.
    const QPoint start = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(slider, start + QPoint(30, 0));
    QTest::mouseMove(slider, start + QPoint(60, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
    // How far 60 pixels move the thumb depends on the style, so the final position is read back
    // and not fixed in the test.
    const int end = form->Bar->Position();
    ASSERT_GT(end, 0);
    // Two steps, then the thumb's release and the end of the movement.
    ASSERT_EQ(form->Seen.size(), 4u);
    EXPECT_LT(form->Seen[0], form->Seen[1]);
    EXPECT_EQ(form->Seen[1], end);
    EXPECT_EQ(form->Seen[2], end);
    EXPECT_EQ(form->Seen[3], end);
}

TEST_F(ControlsTest, CheckBoxClicksOnEveryChangeOfItsTick)
{
    int clicks = 0;
    form->Box->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, form->Box);
        ++clicks;
    };
    // Unlike the track bar's Position, a tick changed from code does raise the handler.
    form->Box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    form->Box->SetChecked(true);
    EXPECT_EQ(clicks, 1) << "no change, no click";
    Widget(*form->Box)->setFocus();
    QTest::keyClick(Widget(*form->Box), Qt::Key_Space);
    // Space clears the tick set above, so the count goes from 1 to 2 and the box ends unchecked.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(form->Box->Checked());
}

TEST_F(ControlsTest, TimerTicksOnlyWhileEnabledAndNeverInsideItsOwnHandler)
{
    int ticks = 0, depth = 0, deepest = 0;
    form->Timer->OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, form->Timer);
        ++ticks;
        // depth rises on entry and falls on exit, so a tick arriving inside the handler would
        // raise deepest to 2.
        deepest = std::max(deepest, ++depth);
        // A handler that lets the loop run must not see a tick inside it.
        test::ProcessFor(3);
        --depth;
    };
    // Twenty milliseconds are many times the interval of 1, so a disabled timer that still ran
    // would show here.
    test::ProcessFor(20);
    EXPECT_EQ(ticks, 0);
    form->Timer->SetEnabled(true);
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(deepest, 1);
    form->Timer->SetEnabled(false);
    const int stoppedAt = ticks;
    test::ProcessFor(30);
    EXPECT_EQ(ticks, stoppedAt);
}

} // namespace
} // namespace vell
