// The window (on Qt's offscreen platform, or Windows' own) with each
// allocation of its creation handler and of each event's handler (the
// effect and the presentation) failed in turn: it shows "Out of memory."
// once and goes on with the pictures as they were, or gives the pictures of
// a run without failures; every control then works on what is left.

#include "memory/SweepPictures.h"

#include "support/ErrorLog.h"
#include "support/FailingAllocation.h"
#include "ui/WindowDriver.h"

#include "app/vellRastrum.h"
#include "effects/Random.h"
#include "platform/graphics/Messages.h"

#include <gtest/gtest.h>

#include <array>

namespace vell::test {
namespace {

// What a window shows: its client area, 0x00RRGGBB, rows top-down.
struct TScreen {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    friend bool operator==(const TScreen&, const TScreen&) = default;
};

TScreen ScreenOf(TForm& form)
{
    TScreen screen;
    screen.Pixels = ClientOnScreen(form, screen.Width, screen.Height);
    return screen;
}

// The allocation the next handler fails, and what the last one made.
std::int64_t FailAt = 0;
std::int64_t Made = 0;

TNotifyEvent Armed(TNotifyEvent handler)
{
    return [handler = std::move(handler)](TObject* sender) {
        TArmedAllocations armed(FailAt);
        try {
            handler(sender);
        } catch (...) {
            Made = armed.Count();
            throw;
        }
        Made = armed.Count();
    };
}

// The window with its creation and its event handlers armed.
class TSweptForm : public TForm_vell {
public:
    TSweptForm()
    {
        OnCreate = Armed(OnCreate);
        TrackBar1->OnChange = Armed(TrackBar1->OnChange);
        TrackBar3->OnChange = Armed(TrackBar3->OnChange);
        button_blur->OnClick = Armed(button_blur->OnClick);
        Button2->OnClick = Armed(Button2->OnClick);
        Timer1->OnTimer = Armed(Timer1->OnTimer);
    }
};

void Raise(TSweptForm& form, const TEvent& event)
{
    switch (event.Kind) {
    case TEventKind::Blend:
        form.TrackBar1->SetPosition(event.Position);
        return CallEvent(form.TrackBar1->OnChange, form.TrackBar1);
    case TEventKind::Tint:
        form.TrackBar3->SetPosition(event.Position);
        return CallEvent(form.TrackBar3->OnChange, form.TrackBar3);
    case TEventKind::Blur:
        return CallEvent(form.button_blur->OnClick, form.button_blur);
    case TEventKind::Light:
        return CallEvent(form.Button2->OnClick, form.Button2);
    case TEventKind::Tick:
        return CallEvent(form.Timer1->OnTimer, form.Timer1);
    }
}

TShapes ShapesOf(const TSweptForm& form)
{
    return {Shape(form.Landscape), Shape(form.Leafs), Shape(form.Work), Shape(form.Lens)};
}

class WindowSweep : public testing::Test {
protected:
    void SetUp() override
    {
        WriteSweepPictures(Dir.Path());
        Previous = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
    }
    void TearDown() override
    {
        FailAt = 0;
        Application->DestroyForms();
        std::filesystem::current_path(Previous);
    }

    // A window created with the FailAt-th allocation failed, shown.
    TSweptForm& Created(std::int64_t failAt)
    {
        Application->DestroyForms();
        FailAt = failAt;
        Application->CreateForm(Form);
        FailAt = 0;
        Form->Show();
        RunLoopFor(5);
        return *Form;
    }

    // One event of every kind, unarmed: none may fail. Returns Work and
    // what the window then shows without a repaint of its own.
    struct TShown {
        std::string Work;
        TScreen Screen;
    };
    TShown RunEveryKind(TSweptForm& form)
    {
        ErrorLog errors;
        for (const TEvent& event : {TEvent{TEventKind::Blend, 50}, TEvent{TEventKind::Tint, 50}, TEvent{TEventKind::Blur, 0},
                                    TEvent{TEventKind::Light, 0}, TEvent{TEventKind::Tick, 0}, TEvent{TEventKind::Tick, 0}})
            Raise(form, event);
        RunLoopFor(5);
        EXPECT_TRUE(errors.Messages.empty()) << errors.Messages.front();
        return {Shape(form.Work), ScreenOf(form)};
    }

    const std::vector<std::string> OutOfMemory = {std::string(messages::OutOfMemory)};
    TempDir Dir;
    std::filesystem::path Previous;
    TSweptForm* Form = nullptr;
};

TEST_F(WindowSweep, CreationLoadsAllOrNothingAtEveryFailedAllocation)
{
    const TShapes whole = ShapesOf(Created(0));
    const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
        SCOPED_TRACE(failAt);
        std::vector<std::string> messages;
        {
            ErrorLog errors;
            Created(failAt);
            messages = errors.Messages;
        }
        const std::int64_t made = Made;
        const TShapes shapes = ShapesOf(*Form);
        if (messages.empty()) {
            EXPECT_EQ(shapes, whole);
        } else {
            EXPECT_EQ(messages, OutOfMemory);
            ExpectStoppedAtOnePicture(shapes, whole);
        }
        RunEveryKind(*Form);
        return made;
    });
    EXPECT_GT(points, 0);
    std::printf("window creation: %lld allocation points, every one failed\n", static_cast<long long>(points));
}

// A failure in the presentation, after the effect, leaves Work as the
// effect made it: the box says memory ran out, and the window goes on to
// show every later picture in full.
TEST_F(WindowSweep, EachEventGivesItsPictureOrLeavesWorkAsItWas)
{
    for (const TSweepEvent& sweep : SweepEvents) {
        SCOPED_TRACE(sweep.Name);
        const TBytes expected = ReplayedBytes(Dir.Path(), {sweep.Argument}, std::string(sweep.Name) + ".bmp");
        // What the window shows after every kind, with the event and without.
        TShown with, without;
        {
            TSweptForm& form = Created(0);
            RandSeed = 0;
            without = RunEveryKind(form);
            TSweptForm& again = Created(0);
            RandSeed = 0;
            Raise(again, sweep.Event);
            const std::uint32_t seed = RandSeed;
            with = RunEveryKind(again);
            RandSeed = seed;
        }
        const std::int64_t points = EveryAllocationFailed([&](std::int64_t failAt) {
            SCOPED_TRACE(failAt);
            TSweptForm& form = Created(0);
            RandSeed = 0;
            const std::string before = Shape(form.Work);
            std::vector<std::string> messages;
            {
                ErrorLog errors;
                FailAt = failAt;
                Raise(form, sweep.Event);
                FailAt = 0;
                messages = errors.Messages;
            }
            const std::int64_t made = Made;
            const bool done = EncodeBmp(form.Work->Store()) == expected;
            if (messages.empty()) {
                EXPECT_TRUE(done);
            } else {
                EXPECT_EQ(messages, OutOfMemory);
                EXPECT_TRUE(done || Shape(form.Work) == before);
                if (!done) {
                    EXPECT_EQ(RandSeed, 0u);
                }
            }
            const TShown shown = RunEveryKind(form);
            const TShown& wanted = done ? with : without;
            EXPECT_EQ(shown.Work, wanted.Work);
            EXPECT_TRUE(shown.Screen == wanted.Screen) << "the window shows another picture";
            return made;
        });
        EXPECT_GE(points, 0);
        std::printf("window %s: %lld allocation points, every one failed\n", sweep.Name, static_cast<long long>(points));
    }
}

} // namespace
} // namespace vell::test
