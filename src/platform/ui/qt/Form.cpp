#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/qt/FormCanvas.h"
#include "platform/ui/qt/PictureAccessible.h"
#include "platform/ui/qt/X11Geometry.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHideEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <algorithm>

namespace vell {

// The form's top-level Qt widget: paints through the form's canvas and
// reports close requests to the form.
class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm& form) : FForm(form)
    {
        // The canvas fills what the picture leaves, so Qt need not fill
        // the whole window before every paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without a window manager nothing else turns Alt+F4 into a close
        // request, as the desktop does for every window.
        auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
        QObject::connect(closeKey, &QShortcut::activated, this, [this] { FForm.Close(); });
    }

    // The outer geometry asked for; applied to the client area until the
    // window manager's frame is known.
    QRect Outer{0, 0, 0, 0};
    bool FrameApplied = false;

    // Once the frame is known, shrink the client area so that the outer
    // frame has the position and size asked for, in the platform window's
    // own pixels, in which it reports the frame: at a fractional scale on
    // X11, or with a frame of an odd number of device pixels, logical
    // margins are rounded and would move the frame by a pixel.
    void ApplyFrame()
    {
        QWindow* window = windowHandle();
        if (FrameApplied || Outer.isEmpty() || !window || !window->handle())
            return;
        QPlatformWindow& native = *window->handle();
        const QMargins frame = native.frameMargins();
        if (frame.isNull())
            return;
        FrameApplied = true;
        const TWindowScale scale = ScaleOf(*window);
        const auto inNative = [&scale](int logical) { return NativeLength(logical, scale); };
        const auto inLogical = [&scale](int length) { return LogicalLength(length, scale); };
        const QRect client(inNative(Outer.left()) + frame.left(), inNative(Outer.top()) + frame.top(),
                           std::max(1, inNative(Outer.width()) - frame.left() - frame.right()),
                           std::max(1, inNative(Outer.height()) - frame.top() - frame.bottom()));
        // The logical geometry first, the nearest Qt can give; then, once
        // showing has applied it, the exact native pixels. setPosition makes
        // the position the client area's, as the native geometry gives it.
        resize(std::max(1, inLogical(client.width())), std::max(1, inLogical(client.height())));
        window->setPosition(QPoint(inLogical(client.left()), inLogical(client.top())));
        QMetaObject::invokeMethod(
            this,
            [this, client] {
                if (QWindow* shown = windowHandle(); shown && shown->handle()) {
                    shown->handle()->setGeometry(client);
                    SetX11ClientGeometry(*shown, client);
                }
            },
            Qt::QueuedConnection);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect bounds = event->rect();
        const TRect area = Rect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
        TFormCanvas& canvas = *FForm.FCanvas;
        canvas.BeginPaint(painter, area);
        if (!canvas.PendingCopiesCover(area))
            CallEvent(FForm.OnPaint, &FForm);
        canvas.DrawPendingCopies();
        canvas.EndPaint();
    }

    void hideEvent(QHideEvent* event) override
    {
        FForm.FCanvas->DropPendingCopies();
        QWidget::hideEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        bool accept = true;
        FForm.DoClose(accept);
        if (accept)
            event->accept();
        else
            event->ignore();
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::ScreenChangeInternal:
            // Qt may paint the next time into a new image.
            FForm.FCanvas->ForgetShown();
            break;
        default:
            break;
        }
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            ApplyFrame();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    TForm& FForm;
};

TForm::TForm()
    : FWidget(std::make_unique<FormWidget>(*this)),
      FCanvas(std::make_unique<TFormCanvas>(*FWidget))
{
    SetColor(FColor);
    SetFont(FFont);
}

TForm::~TForm()
{
    // Controls first: each deletes its own widget, a child of ours.
    while (!FComponents.empty())
        FComponents.pop_back();
}

QWidget* TForm::Widget() const noexcept
{
    return FWidget.get();
}

int TForm::Left() const { return FWidget->isVisible() ? FWidget->frameGeometry().x() : FWidget->Outer.x(); }
int TForm::Top() const { return FWidget->isVisible() ? FWidget->frameGeometry().y() : FWidget->Outer.y(); }
int TForm::Width() const { return FWidget->isVisible() ? FWidget->frameGeometry().width() : FWidget->Outer.width(); }
int TForm::Height() const { return FWidget->isVisible() ? FWidget->frameGeometry().height() : FWidget->Outer.height(); }

void TForm::SetBounds(int Left, int Top, int Width, int Height)
{
    FWidget->Outer = QRect(Left, Top, Width, Height);
    FWidget->FrameApplied = false;
    FWidget->resize(std::max(1, Width), std::max(1, Height));
    FWidget->move(Left, Top);
    FWidget->ApplyFrame();
}

int TForm::ClientWidth() const { return FWidget->width(); }
int TForm::ClientHeight() const { return FWidget->height(); }

TRect TForm::ClientRect() const
{
    return Rect(0, 0, ClientWidth(), ClientHeight());
}

std::string TForm::Caption() const
{
    return FWidget->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Value)
{
    FWidget->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    QPalette palette = FWidget->palette();
    palette.setColor(QPalette::Window, QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF));
    FWidget->setPalette(palette);
}

void TForm::SetFont(const TFont& Value)
{
    FFont = Value;
    QFont font(QString::fromStdString(Value.Name));
    font.setStyleHint(QFont::SansSerif);
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    if (Value.Height < 0)
        font.setPixelSize(-Value.Height);
    else if (Value.Height > 0)
        font.setPixelSize(Value.Height);
    FWidget->setFont(font);
}

std::string TForm::FontFamily() const
{
    return QFontInfo(FWidget->font()).family().toStdString();
}

void TForm::SetAccessiblePicture(const std::string& Name, const std::string& Description)
{
    SetPictureAccessible(*FWidget, Name, Description);
}

TCanvas* TForm::Canvas()
{
    return FCanvas.get();
}

void TForm::Show()
{
    FWidget->show();
    FWidget->activateWindow();
    // The first control in tab order takes the focus, as on activation.
    if (!ActiveControl()) {
        const std::vector<TControl*> chain = TabChain();
        const auto first = std::find_if(chain.begin(), chain.end(), [](TControl* control) {
            return control->Widget()->focusPolicy() & Qt::TabFocus;
        });
        if (first != chain.end())
            (*first)->SetFocus();
    }
}

void TForm::Close()
{
    FWidget->close();
}

bool TForm::Visible() const
{
    return FWidget->isVisible();
}

void TForm::DoCreate()
{
    CallEvent(OnCreate, this);
}

void TForm::DoClose(bool& accept)
{
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        CallGuarded(this, [&] { OnClose(this, action); });
    accept = action != TCloseAction::caNone;
    if (accept && Application->MainForm() == this)
        Application->Terminate();
}

std::vector<TControl*> TForm::TabChain() const
{
    std::vector<TControl*> chain;
    for (const auto& component : FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && control->TabOrder() >= 0)
            chain.push_back(control);
    std::stable_sort(chain.begin(), chain.end(), [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

void TForm::UpdateTabChain()
{
    const std::vector<TControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

TControl* TForm::ActiveControl() const
{
    QWidget* focus = FWidget->focusWidget();
    if (!focus)
        return nullptr;
    for (const auto& component : FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && control->Widget() == focus)
            return control;
    return nullptr;
}

} // namespace vell
