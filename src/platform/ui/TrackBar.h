#pragma once

#include "platform/ui/Control.h"

namespace vell {

enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle { tsNone, tsAuto, tsManual };

// A slider. OnChange follows every scroll notification the user causes:
// each step of a drag and its release, each arrow, page, Home and End key,
// each click on the channel and each page while the button is held there
// (until the thumb reaches the pointer), and the end of a movement by key
// or mouse; Position is up to date when it runs, changed or not. Setting Position
// from the program raises nothing.
class TTrackBar : public TControl {
public:
    explicit TTrackBar(TForm& Owner);

    int Min() const;
    void SetMin(int Value);
    int Max() const;
    void SetMax(int Value);
    int Position() const;
    void SetPosition(int Value);
    int LineSize() const;
    void SetLineSize(int Value);
    int PageSize() const;
    void SetPageSize(int Value);
    int Frequency() const;
    void SetFrequency(int Value);

    TTrackBarOrientation Orientation() const noexcept { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark TickMarks() const noexcept { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle TickStyle() const noexcept { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);

    // The selection range; nothing is shown while the two are equal.
    int SelStart() const noexcept { return FSelStart; }
    void SetSelStart(int Value) noexcept { FSelStart = Value; }
    int SelEnd() const noexcept { return FSelEnd; }
    void SetSelEnd(int Value) noexcept { FSelEnd = Value; }

    TNotifyEvent OnChange;

    // Raised by the widget for each scroll notification.
    void Notify();

private:
    // Gives the native control the orientation and the tick settings.
    void UpdateTicks();
    // The component library's range and steps, which every backend's
    // control starts with: 0 to 10, arrow keys by 1, pages by 2.
    void SetDefaults();

    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
    int FFrequency = 1;
    int FSelStart = 0;
    int FSelEnd = 0;
};

} // namespace vell
