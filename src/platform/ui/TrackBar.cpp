/*
 * Wraps a QSlider so that scrolling by the user reaches OnChange while changes made by the program
 * do not. Key, mouse and slider signals all end in Notify, which carries no value, so a handler
 * reads Position. Range, position and step sizes live in the slider itself; orientation and tick
 * settings are also kept in fields, from which UpdateTicks works out the tick display.
 */
#include "platform/ui/TrackBar.h"

#include "platform/ui/Application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vell {

namespace {

bool IsMovementKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Adds the end-of-movement notification that follows a key or a mouse
// button being let go.
class TrackBarWidget final : public QSlider {
public:
    explicit TrackBarWidget(TTrackBar& owner) : QSlider(Qt::Horizontal), FOwner(owner) {}

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QSlider::keyReleaseEvent(event);
        // A held key can send releases marked as auto-repeat; only the real release ends the
        // movement.
        if (IsMovementKey(event->key()) && !event->isAutoRepeat())
            FOwner.Notify();
    }

    // A left click on the channel pages toward the click and repeats
    // while the button is held, as the desktop's track bars do.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            const QPoint at = event->position().toPoint();
            if (!handle.contains(at)) {
                const bool forward = orientation() == Qt::Horizontal ? at.x() > handle.center().x() : at.y() > handle.center().y();
                // On a horizontal bar with the handle centred at x = 40, a click at x = 90 is
                // forward, so with the default page of 2 position 4 becomes 6.
                const SliderAction action = forward != invertedAppearance() ? SliderPageStepAdd : SliderPageStepSub;
                FPaging = true;
                // This emits actionTriggered, so the first page notifies at once; the repeats set
                // up next take the same path.
                triggerAction(action);
                setRepeatAction(action);
                event->accept();
                return;
            }
        }
        QSlider::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The press that began paging never reached QSlider, so the repeat is stopped here, or it
        // would go on after the button is up.
        if (FPaging && event->button() == Qt::LeftButton) {
            FPaging = false;
            setRepeatAction(SliderNoAction);
        }
        QSlider::mouseReleaseEvent(event);
        // A channel click never puts the slider in its pressed state, so sliderReleased does not
        // fire for it and this call marks its end.
        if (event->button() == Qt::LeftButton)
            FOwner.Notify();
    }

private:
    TTrackBar& FOwner;
    bool FPaging = false;
};

// The unchecked cast holds because the constructor gives the control a TrackBarWidget; do not call
// it for other kinds of control.
QSlider& Slider(const TControl& control)
{
    return *static_cast<QSlider*>(control.Widget());
}

} // namespace

TTrackBar::TTrackBar(TForm& Owner) : TControl(Owner, std::make_unique<TrackBarWidget>(*this))
{
    QSlider& slider = Slider(*this);
    slider.setRange(0, 10);
    slider.setSingleStep(1);
    slider.setPageStep(2);
    slider.setTracking(true);
    // actionTriggered comes after the slider position has moved and before
    // the value is stored; Position reads the slider position, so the
    // handler sees the new one.
    QObject::connect(&slider, &QAbstractSlider::actionTriggered, [this](int) { Notify(); });
    QObject::connect(&slider, &QAbstractSlider::sliderReleased, [this] { Notify(); });
    UpdateTicks();
}

void TTrackBar::Notify()
{
    CallEvent(OnChange, this);
}

int TTrackBar::Min() const { return Slider(*this).minimum(); }
// Qt keeps the range valid by moving the other limit: with 0 to 10, a minimum of 20 gives 20 to
// 20. The position is pulled into the new range without an OnChange.
void TTrackBar::SetMin(int Value) { Slider(*this).setMinimum(Value); }
int TTrackBar::Max() const { return Slider(*this).maximum(); }
void TTrackBar::SetMax(int Value) { Slider(*this).setMaximum(Value); }
int TTrackBar::Position() const { return Slider(*this).sliderPosition(); }
// setValue clamps to the range, so 15 becomes 10 in the default range, and it does not emit
// actionTriggered, so OnChange stays silent.
void TTrackBar::SetPosition(int Value) { Slider(*this).setValue(Value); }
int TTrackBar::LineSize() const { return Slider(*this).singleStep(); }
void TTrackBar::SetLineSize(int Value) { Slider(*this).setSingleStep(Value); }
int TTrackBar::PageSize() const { return Slider(*this).pageStep(); }
void TTrackBar::SetPageSize(int Value) { Slider(*this).setPageStep(Value); }
int TTrackBar::Frequency() const { return FFrequency; }

void TTrackBar::SetFrequency(int Value)
{
    FFrequency = Value;
    UpdateTicks();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    FOrientation = Value;
    // The ticks need no update, since Qt uses the same values for below and right, and for above
    // and left.
    Slider(*this).setOrientation(Value == TTrackBarOrientation::trHorizontal ? Qt::Horizontal : Qt::Vertical);
}

void TTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    UpdateTicks();
}

void TTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    UpdateTicks();
}

void TTrackBar::UpdateTicks()
{
    QSlider& slider = Slider(*this);
    // No ticks overrides the chosen side; FTickMarks and FFrequency keep their values for when a
    // style with ticks returns.
    if (FTickStyle == TTickStyle::tsNone) {
        slider.setTickPosition(QSlider::NoTicks);
        return;
    }
    switch (FTickMarks) {
    case TTickMark::tmBottomRight: slider.setTickPosition(QSlider::TicksBelow); break;
    case TTickMark::tmTopLeft: slider.setTickPosition(QSlider::TicksAbove); break;
    case TTickMark::tmBoth: slider.setTickPosition(QSlider::TicksBothSides); break;
    }
    // The interval is in slider values, not pixels: a frequency of 2 over 0 to 10 asks for ticks
    // at 0, 2, 4 and so on. At 0 Qt chooses between the single and page step.
    slider.setTickInterval(FFrequency);
}

} // namespace vell
