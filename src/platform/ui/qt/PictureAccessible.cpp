/*
 * Gives a form's window an extra accessible child that stands for the picture behind its controls.
 * SetPictureAccessible stores the name and description as dynamic properties on the widget and
 * installs a factory with Qt. When Qt asks for the widget's interface, the factory answers with a
 * FormInterface, which registers a PictureInterface and lists it after the real controls. The
 * picture reads its texts, bounds and visibility from the widget at each query, so it holds no
 * copy that could go stale.
 */
#include "platform/ui/qt/PictureAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace vell {

namespace {

// Kept on the form's widget, so that the interfaces read them when asked.
constexpr char NameProperty[] = "vellPictureName";
constexpr char DescriptionProperty[] = "vellPictureDescription";

// The picture: a graphic over the whole client area, with no object of
// its own behind it.
class PictureInterface final : public QAccessibleInterface {
public:
    explicit PictureInterface(QWidget* form) : FForm(form) {}

    bool isValid() const override { return !FForm.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FForm ? FForm->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FForm.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Graphic; }

    QString text(QAccessible::Text type) const override
    {
        if (!FForm)
            return {};
        switch (type) {
        case QAccessible::Name: return FForm->property(NameProperty).toString();
        case QAccessible::Description: return FForm->property(DescriptionProperty).toString();
        default: return {};
        }
    }

    QRect rect() const override
    {
        return FForm ? QRect(FForm->mapToGlobal(QPoint(0, 0)), FForm->size()) : QRect();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !FForm || !FForm->isVisible();
        return state;
    }

private:
    // Turns null by itself when the widget is destroyed, which is what isValid and the null checks
    // above rely on.
    QPointer<QWidget> FForm;
};

// The form's window with the picture after its controls.
class FormInterface final : public QAccessibleWidget {
public:
    explicit FormInterface(QWidget* form) : QAccessibleWidget(form, QAccessible::Window)
    {
        // Registering hands the picture to Qt's cache, which owns it from then on; only the id is
        // kept here, and the destructor deletes the picture through it.
        FPicture = QAccessible::registerAccessibleInterface(new PictureInterface(form));
    }
    ~FormInterface() override { QAccessible::deleteAccessibleInterface(FPicture); }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }

    QAccessibleInterface* child(int index) const override
    {
        const int controls = QAccessibleWidget::childCount();
        // With three controls childCount is 4: indexes 0 to 2 go to the base class and 3 is the
        // picture. indexOfChild must keep the same numbering.
        return index == controls ? Picture() : QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == Picture() ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

    // The controls lie over the picture.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Both rectangles and the point are in screen coordinates. Controls are tried first
        // because the picture's rectangle spans the whole client area and would otherwise win
        // every hit.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            if (QAccessibleInterface* control = QAccessibleWidget::child(i); control && control->rect().contains(x, y))
                return control;
        QAccessibleInterface* picture = Picture();
        return picture->rect().contains(x, y) ? picture : nullptr;
    }

private:
    QAccessibleInterface* Picture() const { return QAccessible::accessibleInterface(FPicture); }

    QAccessible::Id FPicture;
};

QAccessibleInterface* MakeFormInterface(const QString& className, QObject* object)
{
    // The property marks the forms that have a picture; other plain widgets get null, and Qt goes
    // on to its default interface. An empty name still counts, as a QVariant holding an empty
    // string is valid.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType() || !object->property(NameProperty).isValid())
        return nullptr;
    return new FormInterface(static_cast<QWidget*>(object));
}

} // namespace

void SetPictureAccessible(QWidget& form, const std::string& name, const std::string& description)
{
    // A static initialiser runs once, so further calls don't install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(MakeFormInterface);
        return true;
    }();
    (void)installed;
    form.setProperty(NameProperty, QString::fromStdString(name));
    form.setProperty(DescriptionProperty, QString::fromStdString(description));
}

} // namespace vell
