#include "platform/ui/TrackBar.h"

#include "platform/ui/win32/Native.h"

#include <commctrl.h>

namespace vell {

namespace {

// The styles the tick settings and the orientation stand for; the rest of
// the control's style stays as created.
constexpr DWORD TickAndOrientationStyles = TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS;

LRESULT Send(const TControl& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendMessageW(Handle(control), message, wParam, lParam);
}

} // namespace

// Every WM_HSCROLL the control sends (each key, each step of a drag and its
// release, each page while the button is held in the channel, and
// TB_ENDTRACK after a key or a click) raises OnChange; the control never
// sends one when the program sets the position.
TTrackBar::TTrackBar(TForm& Owner)
    : TControl(Owner, std::make_unique<TNative>(Owner, TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS))
{
    Native().OnScroll = [this] { Notify(); };
    SetDefaults();
    UpdateTicks();
}

int TTrackBar::Min() const { return static_cast<int>(Send(*this, TBM_GETRANGEMIN)); }
void TTrackBar::SetMin(int Value) { Send(*this, TBM_SETRANGEMIN, TRUE, Value); UpdateTicks(); }
int TTrackBar::Max() const { return static_cast<int>(Send(*this, TBM_GETRANGEMAX)); }
void TTrackBar::SetMax(int Value) { Send(*this, TBM_SETRANGEMAX, TRUE, Value); UpdateTicks(); }
int TTrackBar::Position() const { return static_cast<int>(Send(*this, TBM_GETPOS)); }
void TTrackBar::SetPosition(int Value) { Send(*this, TBM_SETPOS, TRUE, Value); }
int TTrackBar::LineSize() const { return static_cast<int>(Send(*this, TBM_GETLINESIZE)); }
void TTrackBar::SetLineSize(int Value) { Send(*this, TBM_SETLINESIZE, 0, Value); }
int TTrackBar::PageSize() const { return static_cast<int>(Send(*this, TBM_GETPAGESIZE)); }
void TTrackBar::SetPageSize(int Value) { Send(*this, TBM_SETPAGESIZE, 0, Value); }

void TTrackBar::UpdateTicks()
{
    const HWND handle = Handle(*this);
    DWORD style = static_cast<DWORD>(::GetWindowLongW(handle, GWL_STYLE)) & ~TickAndOrientationStyles;
    if (FOrientation == TTrackBarOrientation::trVertical)
        style |= TBS_VERT;
    switch (FTickMarks) {
    case TTickMark::tmBottomRight: break; // TBS_BOTTOM and TBS_RIGHT are 0
    case TTickMark::tmTopLeft: style |= TBS_TOP; break;
    case TTickMark::tmBoth: style |= TBS_BOTH; break;
    }
    if (FTickStyle == TTickStyle::tsNone)
        style |= TBS_NOTICKS;
    else if (FTickStyle == TTickStyle::tsAuto)
        style |= TBS_AUTOTICKS;
    ::SetWindowLongW(handle, GWL_STYLE, static_cast<LONG>(style));
    if (FTickStyle == TTickStyle::tsAuto)
        Send(*this, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
    else
        Send(*this, TBM_CLEARTICS, TRUE, 0);
    ::InvalidateRect(handle, nullptr, TRUE);
}

} // namespace vell
