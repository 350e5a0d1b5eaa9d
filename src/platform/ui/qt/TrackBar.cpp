#include "platform/ui/TrackBar.h"

#include "platform/ui/qt/Native.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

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
// button being let go, and the desktop's paging while the mouse button is
// held in the channel.
class TrackBarWidget final : public QSlider {
public:
    explicit TrackBarWidget(TTrackBar& owner) : QSlider(Qt::Horizontal), FOwner(owner)
    {
        FRepeat.setSingleShot(true);
        QObject::connect(&FRepeat, &QTimer::timeout, this, [this] { Repeat(); });
    }

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        QSlider::keyReleaseEvent(event);
        if (IsMovementKey(event->key()) && !event->isAutoRepeat())
            FOwner.Notify();
    }

    // A left click on the channel pages toward the click at once, and
    // again at each repeat while the button is held, as long as the pointer
    // stays over the slider beyond the thumb in the first page's direction.
    // The paging stops where the thumb reaches the pointer and goes on when
    // the pointer moves further; it never turns round.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const QStyleOptionSlider option = StyleOption();
            const QRect handle = HandleRect(option);
            const QPoint at = event->position().toPoint();
            if (!handle.contains(at)) {
                FPointer = at;
                FTowardEnd = Along(at) > Along(handle.center());
                // upsideDown: the values grow toward the left or the top
                // (a vertical slider, or an inverted one).
                FAction = FTowardEnd != option.upsideDown ? SliderPageStepAdd : SliderPageStepSub;
                FPaging = true;
                triggerAction(FAction);
                FRepeat.start(RepeatDelay);
                event->accept();
                return;
            }
        }
        QSlider::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (FPaging) {
            FPointer = event->position().toPoint();
            event->accept();
            return;
        }
        QSlider::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (FPaging && event->button() == Qt::LeftButton) {
            FPaging = false;
            FRepeat.stop();
        }
        QSlider::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            FOwner.Notify();
    }

private:
    // Qt's own delays for a held slider action.
    static constexpr int RepeatDelay = 500;
    static constexpr int RepeatInterval = 50;

    QStyleOptionSlider StyleOption() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return option;
    }

    QRect HandleRect(const QStyleOptionSlider& option) const
    {
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }

    int Along(const QPoint& point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    void Repeat()
    {
        // A release that went elsewhere (to an error box raised by the
        // handler, say) still ends the paging.
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            FPaging = false;
            return;
        }
        FRepeat.start(RepeatInterval);
        if (!rect().contains(FPointer))
            return;
        const QRect handle = HandleRect(StyleOption());
        const bool beyond = FTowardEnd ? Along(FPointer) > Along(handle.bottomRight()) : Along(FPointer) < Along(handle.topLeft());
        const bool atEnd = FAction == SliderPageStepAdd ? sliderPosition() >= maximum() : sliderPosition() <= minimum();
        if (beyond && !atEnd)
            triggerAction(FAction);
    }

    TTrackBar& FOwner;
    QTimer FRepeat;
    QPoint FPointer;
    SliderAction FAction = SliderNoAction;
    // Whether the paging runs toward the right or bottom end.
    bool FTowardEnd = false;
    bool FPaging = false;
};

QSlider& Slider(const TControl& control)
{
    return *static_cast<QSlider*>(Widget(control));
}

} // namespace

TTrackBar::TTrackBar(TForm& Owner) : TControl(Owner, std::make_unique<TNative>(std::make_unique<TrackBarWidget>(*this)))
{
    QSlider& slider = Slider(*this);
    // The channel and the ticks stand on the form's colour.
    slider.setBackgroundRole(QPalette::Window);
    SetDefaults();
    slider.setTracking(true);
    // actionTriggered comes after the slider position has moved and before
    // the value is stored; Position reads the slider position, so the
    // handler sees the new one.
    QObject::connect(&slider, &QAbstractSlider::actionTriggered, [this](int) { Notify(); });
    QObject::connect(&slider, &QAbstractSlider::sliderReleased, [this] { Notify(); });
    UpdateTicks();
}

int TTrackBar::Min() const { return Slider(*this).minimum(); }
void TTrackBar::SetMin(int Value) { Slider(*this).setMinimum(Value); }
int TTrackBar::Max() const { return Slider(*this).maximum(); }
void TTrackBar::SetMax(int Value) { Slider(*this).setMaximum(Value); }
int TTrackBar::Position() const { return Slider(*this).sliderPosition(); }
void TTrackBar::SetPosition(int Value) { Slider(*this).setValue(Value); }
int TTrackBar::LineSize() const { return Slider(*this).singleStep(); }
void TTrackBar::SetLineSize(int Value) { Slider(*this).setSingleStep(Value); }
int TTrackBar::PageSize() const { return Slider(*this).pageStep(); }
void TTrackBar::SetPageSize(int Value) { Slider(*this).setPageStep(Value); }

void TTrackBar::UpdateTicks()
{
    QSlider& slider = Slider(*this);
    slider.setOrientation(FOrientation == TTrackBarOrientation::trHorizontal ? Qt::Horizontal : Qt::Vertical);
    if (FTickStyle == TTickStyle::tsNone) {
        slider.setTickPosition(QSlider::NoTicks);
        return;
    }
    switch (FTickMarks) {
    case TTickMark::tmBottomRight: slider.setTickPosition(QSlider::TicksBelow); break;
    case TTickMark::tmTopLeft: slider.setTickPosition(QSlider::TicksAbove); break;
    case TTickMark::tmBoth: slider.setTickPosition(QSlider::TicksBothSides); break;
    }
    slider.setTickInterval(FFrequency);
}

} // namespace vell
