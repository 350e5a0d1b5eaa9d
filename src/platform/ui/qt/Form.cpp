#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/qt/FormCanvas.h"
#include "platform/ui/qt/Native.h"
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
class TForm::TNative final : public QWidget {
public:
    explicit TNative(TForm& form) : FForm(form)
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
        FForm.FCanvas->PaintEvent(painter, area, [this] { CallEvent(FForm.OnPaint, &FForm); });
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
    : FNative(std::make_unique<TNative>(*this)),
      FCanvas(std::make_unique<TFormCanvas>(*FNative))
{
    SetColor(FColor);
    SetFont(FFont);
}

QWidget* Widget(const TForm& Form) noexcept
{
    return &Form.Native();
}

TForm::~TForm()
{
    // Controls first: each deletes its own widget, a child of ours.
    while (!FComponents.empty())
        FComponents.pop_back();
}

int TForm::Left() const { return FNative->isVisible() ? FNative->frameGeometry().x() : FNative->Outer.x(); }
int TForm::Top() const { return FNative->isVisible() ? FNative->frameGeometry().y() : FNative->Outer.y(); }
int TForm::Width() const { return FNative->isVisible() ? FNative->frameGeometry().width() : FNative->Outer.width(); }
int TForm::Height() const { return FNative->isVisible() ? FNative->frameGeometry().height() : FNative->Outer.height(); }

void TForm::SetBounds(int Left, int Top, int Width, int Height)
{
    FNative->Outer = QRect(Left, Top, Width, Height);
    FNative->FrameApplied = false;
    FNative->resize(std::max(1, Width), std::max(1, Height));
    FNative->move(Left, Top);
    FNative->ApplyFrame();
}

int TForm::ClientWidth() const { return FNative->width(); }
int TForm::ClientHeight() const { return FNative->height(); }

std::string TForm::Caption() const
{
    return FNative->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Value)
{
    FNative->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetColor(TColor Value)
{
    FColor = Value;
    QPalette palette = FNative->palette();
    palette.setColor(QPalette::Window, QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF));
    FNative->setPalette(palette);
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
    FNative->setFont(font);
}

std::string TForm::FontFamily() const
{
    return QFontInfo(FNative->font()).family().toStdString();
}

void TForm::SetAccessiblePicture(const std::string& Name, const std::string& Description)
{
    SetPictureAccessible(*FNative, Name, Description);
}

TCanvas* TForm::Canvas()
{
    return FCanvas.get();
}

void TForm::Show()
{
    FNative->show();
    FNative->activateWindow();
    // The first control in tab order takes the focus, as on activation.
    if (!ActiveControl()) {
        const std::vector<TControl*> chain = TabChain();
        const auto first = std::find_if(chain.begin(), chain.end(), [](TControl* control) {
            return Widget(*control)->focusPolicy() & Qt::TabFocus;
        });
        if (first != chain.end())
            (*first)->SetFocus();
    }
}

void TForm::Close()
{
    FNative->close();
}

bool TForm::Visible() const
{
    return FNative->isVisible();
}

void TForm::UpdateTabChain()
{
    const std::vector<TControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(Widget(*chain[i - 1]), Widget(*chain[i]));
}

TControl* TForm::ActiveControl() const
{
    QWidget* focus = FNative->focusWidget();
    if (!focus)
        return nullptr;
    for (const auto& component : FComponents)
        if (auto* control = dynamic_cast<TControl*>(component.get()); control && Widget(*control) == focus)
            return control;
    return nullptr;
}

} // namespace vell
