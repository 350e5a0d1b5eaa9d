/*
 * Drives the real form through its Qt widgets and checks what the user sees, what assistive
 * technology reads and what the pictures hold. The fixture gives the form small generated
 * pictures, shows it and lets its first events run. Tests then send keys, clicks, resizes and
 * repaints. An effect is checked by calling the same function directly on a copy and comparing
 * that with Work, and the window by comparing its image with Work stretched over the client area.
 * Some tests write to a picture's memory without its knowledge, to tell a pass that ran from one
 * that was skipped.
 */
#include "app/vellRastrum.h"

#include "app/FormLayout.h"

#include "effects/Blur.h"
#include "effects/LeafBlend.h"
#include "effects/Noise.h"
#include "effects/Random.h"
#include "effects/TintFade.h"
#include "platform/graphics/Stretch.h"
#include "support/Pictures.h"
#include "ui/UiSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace vell {
namespace {

using test::MakeCopy;
using test::MakeFilled;
using test::MakePattern;
using test::Pixels;

// The window built as at start-up, with pictures made in memory in place
// of the files.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pictures go in before Show, so the first paint finds them. Work is made with the
        // same arguments as Landscape and so starts equal to it, while Leafs is smaller, 50 by 40
        // against 64 by 48, and covers only part of it.
        form = std::make_unique<TForm_vell>();
        form->Landscape = MakePattern(64, 48, 1);
        form->Leafs = MakePattern(50, 40, 2);
        form->Work = MakePattern(64, 48, 1);
        form->Lens = MakePattern(16, 16, 3);
        form->Show();
        test::ProcessFor(30);
    }

    // Every pixel of the client area below the controls shows the
    // nearest-neighbour mapping of the whole of Work.
    void ExpectPresented()
    {
        const QImage shown = test::Presented(*Widget(*form));
        const TRastrum& work = *form->Work;
        const std::int32_t width = form->ClientWidth(), height = form->ClientHeight();
        // Starts at row 60 to stay clear of the controls, and steps by 3 both ways, which samples
        // one pixel in nine.
        for (std::int32_t y = 60; y < height; y += 3)
            for (std::int32_t x = 0; x < width; x += 3) {
                TPixel24 pixel;
                work.ReadPixel(NearestSourceIndex(x, width, work.Width()), NearestSourceIndex(y, height, work.Height()), pixel);
                // A failed ASSERT leaves this helper but not the test that called it, so a wrong
                // picture is reported once and the test goes on.
                ASSERT_EQ(shown.pixel(x, y), qRgb(pixel.Red, pixel.Green, pixel.Blue)) << "at " << x << "," << y;
            }
    }

    QSlider& Slider(TTrackBar* bar) { return *static_cast<QSlider*>(Widget(*bar)); }

    // A click is a press and a release, so a slider gets both its move and the end of the
    // movement.
    void PressKey(TControl* control, Qt::Key key)
    {
        control->SetFocus();
        QTest::keyClick(Widget(*control), key);
    }

    // Declared before the form and so destroyed after it: the log is still there while the form is
    // torn down.
    test::ErrorLog errors;
    std::unique_ptr<TForm_vell> form;
};

// The window as a user meets it: each control's rectangle and caption, in
// the order Tab visits them from the control that has the focus when the
// window opens. A slider shows no caption but a thumb at a position.
struct TControlLayout {
    const char* Name;
    QRect Rectangle;
    QString Caption;
    // Negative for a control that is not a slider; the layout test checks that sliders are exactly
    // the rows with 0 or more.
    int Thumb = -1;
};
QRect Rectangle(const layout::TBounds& b)
{
    return QRect(b.Left, b.Top, b.Width, b.Height);
}
// The order of the rows is the Tab order, beginning with the control that has the focus when the
// window opens.
const TControlLayout WindowLayout[] = {
    {"Blur", Rectangle(layout::ButtonBlur), "Blur"},
    {"upper slider", Rectangle(layout::UpperSlider), "", 0},
    {"lower slider", Rectangle(layout::LowerSlider), "", 100},
    {"Noise", Rectangle(layout::CheckBoxNoise), "Noise"},
    {"Light", Rectangle(layout::ButtonLight), "Light"},
};

TEST_F(WindowTest, LayoutIsTheWindowsOwn)
{
    QWidget& window = *Widget(*form);
    EXPECT_EQ(window.windowTitle(), "Form_vell");
    EXPECT_EQ(window.frameGeometry(), Rectangle(layout::Form));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(window.font().pixelSize(), 11);

    // The walk starts wherever the focus is, and each pass checks the focused widget before it
    // sends Tab. A wrong starting control or a wrong step therefore fails on the row where it
    // happens.
    QWidget* const first = window.focusWidget();
    QWidget* focused = first;
    std::vector<QWidget*> visited;
    for (const TControlLayout& c : WindowLayout) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(focused, nullptr);
        visited.push_back(focused);
        EXPECT_EQ(focused->geometry(), c.Rectangle);
        const auto* button = qobject_cast<QAbstractButton*>(focused);
        EXPECT_EQ(button ? button->text() : QString(), c.Caption);
        if (const auto* box = qobject_cast<QCheckBox*>(focused)) {
            EXPECT_FALSE(box->isChecked());
        }
        const auto* slider = qobject_cast<QSlider*>(focused);
        ASSERT_EQ(slider != nullptr, c.Thumb >= 0) << "a slider";
        if (slider) {
            EXPECT_EQ(slider->value(), c.Thumb);
            EXPECT_EQ(slider->orientation(), Qt::Horizontal);
            EXPECT_EQ(slider->minimum(), 0);
            EXPECT_EQ(slider->maximum(), 100);
            EXPECT_EQ(slider->singleStep(), 1);
            EXPECT_EQ(slider->pageStep(), 2);
            EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
            EXPECT_EQ(slider->tickInterval(), 1);
        }
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = window.focusWidget();
    }
    // Five rows send five Tabs, so the focus must be back where it started.
    EXPECT_EQ(focused, first) << "Tab comes round to the first control";
    // The window's children may include objects that are not widgets, which the cast leaves out.
    std::vector<QWidget*> controls;
    for (QObject* child : window.children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            controls.push_back(widget);
    // Tab order and child order may differ, so both lists are sorted by address. Equal lists then
    // mean that no control was missed and none was visited twice.
    std::sort(visited.begin(), visited.end());
    std::sort(controls.begin(), controls.end());
    EXPECT_EQ(visited, controls) << "Tab visits every control once";
}

TEST_F(WindowTest, AssistiveTechnologyReadsANameForEveryControlAndThePicture)
{
    struct Expected {
        TControl* Control;
        QAccessible::Role Role;
        QString Name, Description;
    };
    const Expected controls[] = {
        {form->button_blur, QAccessible::Button, "Blur", ""},
        {form->TrackBar1, QAccessible::Slider, "Leaf blend", "Left end: the landscape only. Right end: the leaves only."},
        {form->TrackBar3, QAccessible::Slider, "Tint fade", "Left end: all pale green. Right end: the landscape unchanged."},
        {form->CheckBox1, QAccessible::CheckBox, "Noise", ""},
        {form->Button2, QAccessible::Button, "Light", ""},
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Widget(*form));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "Form_vell") << "the window keeps its caption";
    // The five controls and one more child for the picture, six in all.
    ASSERT_EQ(window->childCount(), static_cast<int>(std::size(controls)) + 1);
    for (const Expected& c : controls) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Widget(*c.Control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.Role) << c.Name.toStdString();
        EXPECT_EQ(control->text(QAccessible::Name), c.Name);
        EXPECT_EQ(control->text(QAccessible::Description), c.Description) << c.Name.toStdString();
        EXPECT_EQ(control->parent(), window);
        EXPECT_GE(window->indexOfChild(control), 0);
    }

    // The picture comes after the controls, at index 5.
    QAccessibleInterface* picture = window->child(window->childCount() - 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isValid());
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), "Picture");
    EXPECT_EQ(picture->text(QAccessible::Description), "The landscape with the effects applied, stretched over the window.");
    EXPECT_EQ(picture->parent(), window);
    EXPECT_EQ(window->indexOfChild(picture), window->childCount() - 1);
    // Accessible rectangles and childAt use screen coordinates, hence the offset by the client
    // area's origin. The picture's rectangle covers the controls too, so childAt has to try the
    // controls before it answers with the picture.
    const QPoint origin = Widget(*form)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(picture->rect(), QRect(origin, Widget(*form)->size()));
    // A point over a control finds the control, any other the picture.
    EXPECT_EQ(window->childAt(origin.x() + 180, origin.y() + 10), QAccessible::queryAccessibleInterface(Widget(*form->button_blur)));
    EXPECT_EQ(window->childAt(origin.x() + 200, origin.y() + 200), picture);
}

// Asks the form itself, through ActiveControl, where the focus is; the layout test asks Qt.
TEST_F(WindowTest, FocusStartsOnBlurAndTabFollowsTheTabOrder)
{
    EXPECT_EQ(form->ActiveControl(), form->button_blur);
    QTest::keyClick(Widget(*form->button_blur), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), form->TrackBar1);
}

TEST_F(WindowTest, StartUpShowsTheLandscapeStretchedOverTheClientArea)
{
    // Both were made from the same pattern, so a difference would mean that something wrote to
    // Work while the window opened.
    EXPECT_EQ(Pixels(*form->Work), Pixels(*form->Landscape)) << "no effect ran at start-up";
    ExpectPresented();
}

TEST_F(WindowTest, ResizingDrawsThePictureAtTheNewSizeOverTheWholeClientArea)
{
    // The second size is smaller than the first in both directions and the third larger than the
    // second, so the picture has to both shrink and grow.
    for (const QSize size : {QSize(600, 450), QSize(300, 200), QSize(320, 500)}) {
        Widget(*form)->resize(size);
        test::ProcessFor(30);
        SCOPED_TRACE(size.width());
        ExpectPresented();
    }
}

TEST_F(WindowTest, RepaintingPartOfTheWindowDrawsThatPartOfTheSameMapping)
{
    const QImage before = test::Presented(*Widget(*form));
    // Change Work without presenting it, then repaint one corner.
    TRastrum& work = *form->Work;
    // The braces give blue, green and red in that order, so this colour appears on the screen as
    // qRgb(3, 2, 1).
    for (std::int32_t y = 0; y < work.Height(); ++y)
        for (std::int32_t x = 0; x < work.Width(); ++x)
            work.WritePixel(x, y, {1, 2, 3});
    const QRect corner(300, 250, 100, 80);
    Widget(*form)->repaint(corner);
    const QImage after = test::Presented(*Widget(*form));
    // The corner covers columns 300 to 399 and rows 250 to 329. Inside it the new colour must
    // show; outside it the earlier image must still stand, although Work has changed everywhere.
    for (std::int32_t y = 60; y < form->ClientHeight(); y += 5)
        for (std::int32_t x = 0; x < form->ClientWidth(); x += 5) {
            const QRgb expected = corner.contains(x, y) ? qRgb(3, 2, 1) : before.pixel(x, y);
            ASSERT_EQ(after.pixel(x, y), expected) << "at " << x << "," << y;
        }
}

// A presentation after a noise tick shows the whole of Work, a change made
// behind the picture's back too: Qt's backing store may hand a paint a new
// buffer, so the window never redraws the tick's pixels alone there.
TEST_F(WindowTest, PresentingANoiseTickShowsTheWholePicture)
{
    form->Landscape = MakePattern(640, 480, 1);
    form->Work = MakePattern(640, 480, 1);
    TRastrum& work = *form->Work;
    // Puts the new, larger pictures on the window first, so that the tick below is an update of a
    // picture already shown.
    form->PresentWork();
    test::Presented(*Widget(*form));
    const std::int32_t width = form->ClientWidth(), height = form->ClientHeight();
    // A device pixel that shows source pixel (sx, sy) alone.
    std::int32_t x = 0, y = 60;
    // Stops at the first column whose source index reaches 200. When the picture is wider than the
    // window the index may jump past 200, which is why sx and sy are computed again below.
    while (NearestSourceIndex(x, width, 640) < 200)
        ++x;
    while (NearestSourceIndex(y, height, 480) < 200)
        ++y;
    const std::int32_t sx = NearestSourceIndex(x, width, 640), sy = NearestSourceIndex(y, height, 480);
    // Writing through the const store skips the picture's own writing methods, so nothing records
    // the change. Each pixel takes three bytes, hence 3 * sx.
    std::uint8_t* unheard = const_cast<std::uint8_t*>(work.Store().Row(sy)) + 3 * sx;
    unheard[0] = 7, unheard[1] = 8, unheard[2] = 9;
    form->Button1Click(form->Timer1);
    TPixel24 pixel;
    // Read after the tick, because the noise may have changed this very pixel.
    work.ReadPixel(sx, sy, pixel);
    EXPECT_EQ(test::Presented(*Widget(*form)).pixel(x, y), qRgb(pixel.Red, pixel.Green, pixel.Blue));
    ExpectPresented();
}

TEST_F(WindowTest, ControlsPaintTheirWholeRectangleAndThePictureGoesAroundThem)
{
    // A colour that no control paints.
    const TPixel24 colour{30, 200, 10};
    const QRgb picture = qRgb(colour.Red, colour.Green, colour.Blue);
    form->Landscape = MakeFilled(64, 48, colour);
    form->Work = MakeFilled(64, 48, colour);
    const std::vector<TControl*> controls = form->TabChain();

    // Run once after a plain presentation and again after a resize, as either could draw the
    // picture over a control.
    const auto expectOpaque = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage shown = test::Presented(*Widget(*form));
        EXPECT_EQ(shown.pixel(form->ClientWidth() / 2, form->ClientHeight() / 2), picture);
        EXPECT_EQ(shown.pixel(0, 52), picture) << "right below the lower slider";
        for (TControl* control : controls) {
            const QRect area = Widget(*control)->geometry();
            // Each pixel that matches the picture's colour adds 1, so a single one showing through
            // fails the check.
            int seen = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    seen += shown.pixel(x, y) == picture;
            EXPECT_EQ(seen, 0) << "picture pixels inside the control at " << area.x() << "," << area.y();
            // The corner lies outside every control's drawing: the background.
            const QPalette::ColorRole role = dynamic_cast<TButton*>(control) ? QPalette::Button : QPalette::Window;
            EXPECT_EQ(shown.pixel(area.topLeft()), Widget(*control)->palette().color(role).rgb())
                << "corner of the control at " << area.x() << "," << area.y();
        }
    };
    form->PresentWork();
    expectOpaque("presented");
    Widget(*form)->resize(500, 430);
    test::ProcessFor(30);
    expectOpaque("resized");

    // With Noise running every tick changes the picture, never a control.
    int ticks = 0;
    const TNotifyEvent handler = form->Timer1->OnTimer;
    // Wraps the real handler to count ticks; the noise still runs as usual.
    form->Timer1->OnTimer = [&](TObject* sender) {
        ++ticks;
        handler(sender);
    };
    QTest::keyClick(Widget(*form->CheckBox1), Qt::Key_Space);
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 2; }));
    // Taken once the box is ticked and Noise is running, so the box looks the same in both images
    // and only the noise of the ticks between them can differ.
    const QImage before = test::Presented(*Widget(*form));
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 5; }));
    const QImage after = test::Presented(*Widget(*form));
    // Stops the timer before ticks and handler, which the lambda holds by reference, go out of
    // scope; the form outlives them.
    form->CheckBox1->SetChecked(false);
    EXPECT_NE(before.copy(0, 60, 400, 300), after.copy(0, 60, 400, 300)) << "the noise reached the window";
    for (TControl* control : controls) {
        const QRect area = Widget(*control)->geometry();
        EXPECT_EQ(before.copy(area), after.copy(area)) << "the control at " << area.x() << "," << area.y();
    }
}

TEST_F(WindowTest, SliderEventsRunTheirEffectAtTheNewPositionAndPresentIt)
{
    PressKey(form->TrackBar1, Qt::Key_End);
    EXPECT_EQ(form->TrackBar1->Position(), 100);
    // Starts as Landscape because Work did, so the pixels beyond the leaves have to agree as well.
    auto expected = MakeCopy(*form->Landscape);
    LeafBlend(form->Leafs.get(), form->Landscape.get(), expected.get(), 100);
    EXPECT_EQ(Pixels(*form->Work), Pixels(*expected));
    EXPECT_EQ(Pixels(*form->Work, 50, 40), Pixels(*form->Leafs)) << "all leaves at 100";
    ExpectPresented();

    // One page is 2, so the thumb goes from 100 to 98.
    PressKey(form->TrackBar3, Qt::Key_PageDown);
    EXPECT_EQ(form->TrackBar3->Position(), 98);
    // The expected picture starts from Landscape again, while Work still held the blend. Equality
    // therefore also shows that the fade leaves nothing of the blend behind.
    expected = MakeCopy(*form->Landscape);
    TintFade(form->Landscape.get(), expected.get(), 98);
    EXPECT_EQ(Pixels(*form->Work), Pixels(*expected));
    ExpectPresented();
}

// The end-of-movement event that follows a move asks for the pass just run:
// with none of its pictures changed since it is skipped, as Work already
// holds it; any change to any of them, by any means the pictures offer,
// makes it run again.
TEST_F(WindowTest, ASliderPassAskedForAgainOnUnchangedPicturesIsSkipped)
{
    struct TChange {
        const char* Name;
        std::function<void()> Apply;
    };
    // Every change is tried with both sliders, so new leaves must make the lower slider's pass run
    // again too, although TintFade is not given them. SetSize keeps the size at 50 by 40 and still
    // has to count as a change.
    const TChange changes[] = {
        {"Work written pixel by pixel", [&] { form->Work->WritePixel(3, 4, {9, 9, 9}); }},
        {"Work written through a row", [&] { form->Work->Row(2)[0] = 9; }},
        {"a noise tick", [&] { form->Button1Click(form->Timer1); }},
        {"a click on Light", [&] { form->Button2->Click(); }},
        {"the landscape written", [&] { form->Landscape->Row(6)[5] ^= 1; }},
        {"the leaves given a new store", [&] { form->Leafs->SetSize(50, 40); }},
    };
    struct TSlider {
        const char* Name;
        TTrackBar* Bar;
        Qt::Key Away; // from where the slider starts
    };
    // The upper slider opens at 0 and the lower at 100, so each key leads away from the end where
    // its thumb stands. Seven moves of one step take them to 7 and 93, well within the range.
    const TSlider sliders[] = {{"upper slider", form->TrackBar1, Qt::Key_Right}, {"lower slider", form->TrackBar3, Qt::Key_Left}};
    for (const TSlider& slider : sliders) {
        SCOPED_TRACE(slider.Name);
        // A press without its release leaves the movement open, so that a change can be made
        // between the move and its end.
        const auto move = [&] {
            slider.Bar->SetFocus();
            QTest::keyPress(Widget(*slider.Bar), slider.Away);
        };
        // Whether the end of the movement ran the pass: a pass that runs
        // writes Work.
        const auto endRuns = [&] {
            const std::uint64_t version = form->Work->Version();
            QTest::keyRelease(Widget(*slider.Bar), slider.Away);
            return form->Work->Version() != version;
        };
        move();
        const auto passed = MakeCopy(*form->Work);
        // Behind the picture's back: the repeat does not see it.
        std::uint8_t* behind = const_cast<std::uint8_t*>(form->Work->Store().Row(5)) + 6;
        *behind ^= 0xFF;
        EXPECT_FALSE(endRuns());
        // The flipped byte is still there; a pass that had run would have restored the picture
        // copied above.
        EXPECT_NE(Pixels(*form->Work), Pixels(*passed)) << "the repeat was skipped";
        for (const TChange& change : changes) {
            SCOPED_TRACE(change.Name);
            move();
            change.Apply();
            EXPECT_TRUE(endRuns());
            // The pass just run is now the last one and nothing has changed since, so another
            // release must be skipped.
            EXPECT_FALSE(endRuns()) << "a second repeat";
        }
    }
}

TEST_F(WindowTest, SettingAPositionFromTheProgramRunsNoEffect)
{
    // Neither value is where its slider opens, 0 and 100, so both thumbs do move and the lack of
    // an effect is not due to an unchanged position.
    form->TrackBar1->SetPosition(40);
    form->TrackBar3->SetPosition(10);
    EXPECT_EQ(Pixels(*form->Work), Pixels(*form->Landscape));
}

TEST_F(WindowTest, SliderEventAfterABlurRestoresTheBlendExactly)
{
    // One page up from 0 is 2.
    PressKey(form->TrackBar1, Qt::Key_PageUp);
    ASSERT_EQ(form->TrackBar1->Position(), 2);
    const auto blended = MakeCopy(*form->Work);

    QTest::keyClick(Widget(*form->button_blur), Qt::Key_Space);
    // The blur works on what Work already holds, so the expected picture starts from the blend and
    // not from Landscape.
    auto blurred = MakeCopy(*blended);
    Blur(form->Landscape.get(), blurred.get());
    EXPECT_EQ(Pixels(*form->Work), Pixels(*blurred));
    // Makes sure that the blur changed the part compared below; otherwise finding the blend there
    // again would prove nothing.
    EXPECT_NE(Pixels(*form->Work, 50, 40), Pixels(*blended, 50, 40));
    ExpectPresented();

    // The end of a movement at the same position blends again.
    form->TrackBar1->SetFocus();
    // A release alone ends a movement without moving the thumb, so the pass runs at the same
    // position, 2. Only the 50 by 40 pixels that the leaves cover are compared.
    QTest::keyRelease(Widget(*form->TrackBar1), Qt::Key_Right);
    EXPECT_EQ(Pixels(*form->Work, 50, 40), Pixels(*blended, 50, 40));
    ExpectPresented();
}

TEST_F(WindowTest, LightAndNoiseDrawFromTheSharedSequenceAndPresent)
{
    const std::uint32_t seed = RandSeed;
    form->Button2->Click();
    // One draw turns s into s * 134775813 + 1, modulo 2 to the 32nd; doing it twice gives this
    // formula. From a seed of 0 the first draw leaves 1 and the second 134775814.
    EXPECT_EQ(RandSeed, seed * 134775813u * 134775813u + 134775813u + 1u) << "two draws a click";
    ExpectPresented();

    auto expected = MakeCopy(*form->Work);
    const std::uint32_t before = RandSeed;
    form->Button1Click(form->Timer1);
    // The tick has moved the sequence on, so it is set back for the direct call to draw the same
    // numbers.
    RandSeed = before;
    Noise(form->Landscape.get(), expected.get());
    EXPECT_EQ(Pixels(*form->Work), Pixels(*expected));
    ExpectPresented();
}

TEST_F(WindowTest, NoiseBoxSwitchesTheTimerAndClosingStopsItBeforeThePicturesGo)
{
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 1);
    int ticks = 0, ticksWithoutPictures = 0;
    const TNotifyEvent handler = form->Timer1->OnTimer;
    // Looks at Work before the real handler runs, so a tick that comes after the pictures are gone
    // is counted even if the handler would ignore it.
    form->Timer1->OnTimer = [&](TObject* sender) {
        ++ticks;
        if (!form->Work)
            ++ticksWithoutPictures;
        handler(sender);
    };
    QTest::keyClick(Widget(*form->CheckBox1), Qt::Key_Space);
    ASSERT_TRUE(form->CheckBox1->Checked());
    EXPECT_TRUE(form->Timer1->Enabled());
    ASSERT_TRUE(test::ProcessUntil([&] { return ticks >= 3; }));

    form->CheckBox1->SetChecked(false);
    EXPECT_FALSE(form->Timer1->Enabled());
    // Ticked again so that the timer is running when the form closes, which is the case under
    // test.
    form->CheckBox1->SetChecked(true);
    EXPECT_TRUE(form->Timer1->Enabled());

    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Landscape, nullptr);
    EXPECT_EQ(form->Leafs, nullptr);
    EXPECT_EQ(form->Work, nullptr);
    EXPECT_EQ(form->Lens, nullptr);
    // With an interval of 1 ms this leaves ample time for a late tick to arrive and be counted.
    test::ProcessFor(30);
    EXPECT_EQ(ticksWithoutPictures, 0);
}

// After a failed start-up some pictures are absent or empty: nothing may
// touch them, and the window shows its white background.
TEST_F(WindowTest, HandlersAndPaintingSkipAbsentAndEmptyPictures)
{
    // Covers both cases at once: Leafs exists but is empty, Work and Lens do not exist, and
    // Landscape stays good.
    form->Leafs = std::make_unique<TRastrum>();
    form->Work.reset();
    form->Lens.reset();
    // End and Home lead away from the opening positions, 0 and 100, so both sliders really move
    // and call their handlers.
    PressKey(form->TrackBar1, Qt::Key_End);
    PressKey(form->TrackBar3, Qt::Key_Home);
    form->button_blur->Click();
    form->Button2->Click();
    form->Button1Click(form->Timer1);
    Widget(*form)->repaint();
    const QImage shown = test::Presented(*Widget(*form));
    EXPECT_EQ(shown.pixel(200, 200), qRgb(255, 255, 255));
    EXPECT_TRUE(errors.Messages.empty());
    form->Close();
}

} // namespace
} // namespace vell
