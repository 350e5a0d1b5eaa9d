// The window TForm_vell: its controls, their wiring and its handlers. The
// file keeps the program's own name for the unit that holds the window,
// vellRastrum, though the class is the form.
#include "app/vellRastrum.h"

#include "app/FormLayout.h"
#include "platform/graphics/Canvas.h"

#include <string>

namespace vell {

TForm_vell* Form_vell = nullptr;

namespace {

void Place(TControl& control, const layout::TBounds& bounds)
{
    control.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

// Runs before any OnChange is wired, so nothing set here can start a pass on pictures that are not
// loaded yet.
void SetUpSlider(TTrackBar& bar, const layout::TBounds& bounds, int tabOrder, int position, const std::string& name,
                 const std::string& description)
{
    Place(bar, bounds);
    bar.SetAccessibleName(name);
    bar.SetAccessibleDescription(description);
    bar.SetTabOrder(tabOrder);
    // The maximum comes before the position, so that a start at 100 already lies within the range.
    bar.SetMax(100);
    bar.SetPosition(position);
    bar.SetFrequency(1);
    bar.SetOrientation(TTrackBarOrientation::trHorizontal);
    bar.SetTickMarks(TTickMark::tmBottomRight);
    bar.SetTickStyle(TTickStyle::tsAuto);
    bar.SetSelStart(0);
    bar.SetSelEnd(0);
}

} // namespace

TForm_vell::TForm_vell()
{
    SetBounds(layout::Form.Left, layout::Form.Top, layout::Form.Width, layout::Form.Height);
    SetCaption("Form_vell");
    SetColor(clWhite);
    SetFont(TFont{"MS Sans Serif", -11});
    SetAccessiblePicture("Picture", "The landscape with the effects applied, stretched over the window.");

    button_blur = CreateComponent<TButton>();
    Place(*button_blur, layout::ButtonBlur);
    button_blur->SetCaption("Blur");
    button_blur->SetTabOrder(0);

    TrackBar1 = CreateComponent<TTrackBar>();
    SetUpSlider(*TrackBar1, layout::UpperSlider, 1, 0, "Leaf blend", "Left end: the landscape only. Right end: the leaves only.");

    TrackBar3 = CreateComponent<TTrackBar>();
    // Starts at 100, where the tint leaves the landscape unchanged, just as the blend slider's 0
    // does: both sliders open at the plain landscape.
    SetUpSlider(*TrackBar3, layout::LowerSlider, 2, 100, "Tint fade", "Left end: all pale green. Right end: the landscape unchanged.");

    CheckBox1 = CreateComponent<TCheckBox>();
    Place(*CheckBox1, layout::CheckBoxNoise);
    CheckBox1->SetCaption("Noise");
    CheckBox1->SetTabOrder(3);
    CheckBox1->SetChecked(false);

    Button2 = CreateComponent<TButton>();
    Place(*Button2, layout::ButtonLight);
    Button2->SetCaption("Light");
    Button2->SetTabOrder(4);

    Timer1 = CreateComponent<TTimer>();
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1);

    // The event table, in one place.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    // Go by this table and not by the handlers' names: TrackBar2Change serves TrackBar3, and
    // Button1Click serves Timer1.
    TrackBar1->OnChange = [this](TObject* s) { Button_blendClick(s); };
    TrackBar3->OnChange = [this](TObject* s) { TrackBar2Change(s); };
    button_blur->OnClick = [this](TObject* s) { button_blurClick(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    Timer1->OnTimer = [this](TObject* s) { Button1Click(s); };
}

void TForm_vell::FormCreate(TObject* /*Sender*/)
{
    // A load that fails ends the creation; the pictures after it stay absent.
    LoadPictureSet(*this);
}

void TForm_vell::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // No tick may reach the noise after its pictures are gone.
    Timer1->SetEnabled(false);
    // PresentWork finds Work null from here on and returns, so a late paint draws nothing.
    Landscape.reset();
    Leafs.reset();
    Work.reset();
    Lens.reset();
}

void TForm_vell::FormPaint(TObject* /*Sender*/)
{
    PresentWork();
}

void TForm_vell::PresentWork()
{
    TRastrum* work = Work.get();
    if (!work || work->Empty())
        return;
    // The source is the whole picture and the target the whole client area, so proportions are not
    // kept.
    Canvas()->CopyRect(ClientRect(), *work->Canvas(), Rect(0, 0, work->Width(), work->Height()));
}

void TForm_vell::Run(const TEvent& Event)
{
    // A slider that reports 40 twice in a row runs its pass once: the second time the event and
    // all four pictures' versions match.
    if (FLastPass.Holds(*this, Event))
        return;
    RunEvent(*this, Event);
    // Must follow the pass, since the memo keeps the versions the pass left behind; earlier ones
    // would not match at the next call. A blur, light or tick makes the memo invalid, so the
    // slider event after it runs even at the same position.
    FLastPass.Remember(*this, Event);
}

void TForm_vell::Button_blendClick(TObject* Sender)
{
    // Takes the position from whichever slider sent the event; a null sender or another type of
    // control is ignored.
    const auto* bar = dynamic_cast<TTrackBar*>(Sender);
    if (!bar)
        return;
    Run({TEventKind::Blend, bar->Position()});
    PresentWork();
}

void TForm_vell::TrackBar2Change(TObject* Sender)
{
    const auto* bar = dynamic_cast<TTrackBar*>(Sender);
    if (!bar)
        return;
    Run({TEventKind::Tint, bar->Position()});
    PresentWork();
}

void TForm_vell::button_blurClick(TObject* /*Sender*/)
{
    // Never skipped as a repeat, since each click blurs further what Work already holds.
    Run({TEventKind::Blur});
    PresentWork();
}

void TForm_vell::Button2Click(TObject* /*Sender*/)
{
    Run({TEventKind::Light});
    PresentWork();
}

void TForm_vell::CheckBox1Click(TObject* /*Sender*/)
{
    // Unticking stops further ticks but leaves Work as the last one left it.
    Timer1->SetEnabled(CheckBox1->Checked());
}

void TForm_vell::Button1Click(TObject* /*Sender*/)
{
    Run({TEventKind::Tick});
    PresentWork();
}

} // namespace vell
