#pragma once

// The window TForm_vell. The file keeps the program's own name for the unit
// that holds the window, vellRastrum, though the class is the form.

#include "app/PassMemo.h"
#include "effects/Event.h"
#include "picture/PictureSet.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"

#include <vector>

namespace vell {

// The effects window: two sliders, two buttons and a check box over the
// work picture, which fills the rest of the client area. Its pictures
// (Landscape, Leafs, Work, Lens) are those of a TPictureSet: an absent one,
// never created because an earlier load failed, is null.
class TForm_vell : public TForm, public TPictureSet {
public:
    TForm_vell();

    TTimer* Timer1;
    TButton* button_blur;
    TTrackBar* TrackBar1;
    TTrackBar* TrackBar3;
    TCheckBox* CheckBox1;
    TButton* Button2;

    void Button1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void button_blurClick(TObject* Sender);
    void Button_blendClick(TObject* Sender);
    void FormPaint(TObject* Sender);
    void TrackBar2Change(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    // Shows Work stretched over the whole client area: the window's canvas
    // draws it at its next paint, which may redraw only the pixels Work's
    // journal lists since the last one.
    void PresentWork();

private:
    // Runs Event on the pictures, unless it is a slider pass that Work
    // already holds.
    void Run(const TEvent& Event);

    TPassMemo FLastPass;
};

extern TForm_vell* Form_vell;

} // namespace vell
