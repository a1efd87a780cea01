#include "base/SkinAccessibility.h"

#include "base/SkinImage.h"
#include "base/SkinnedWindow.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace
{

// An image element as a push button with a press action.
class ImageButton : public QAccessibleWidget
{
public:
    explicit ImageButton(SkinImage *image) : QAccessibleWidget(image, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            static_cast<SkinImage *>(widget())->press();
        }
    }
};

// A skinned window, or a panel in one, with the children that a user reaches.
class Surface : public QAccessibleWidget
{
public:
    explicit Surface(QWidget *widget)
        : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }

    int childCount() const override { return int(reachable().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = reachable();
        if (index < 0 || index >= children.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) {
            return -1;
        }
        return int(reachable().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> reachable() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            // Windows of their own and popup menus are reached from the application, as the toolkit has them.
            if (child && !child->isWindow() && !qobject_cast<QMenu *>(child) && skinaccessibility::exposed(child)) {
                children.append(child);
            }
        }
        return children;
    }
};

// Asked for each class of an object in turn, most derived first, before the toolkit's own factory.
QAccessibleInterface *skinInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("SkinImage")) {
        // A kind of image of its own (the seek thumb) is no button.
        if (object->metaObject() == &SkinImage::staticMetaObject) {
            return new ImageButton(static_cast<SkinImage *>(widget));
        }
        return nullptr;
    }
    // Only plain widgets reach this name: every kind the toolkit knows (fields, lists, labels) has been asked for
    // by its own class first. A window that is being destroyed is no longer a SkinnedWindow here.
    if (className == QLatin1String("QWidget") && qobject_cast<SkinnedWindow *>(widget->window())) {
        return new Surface(widget);
    }
    return nullptr;
}

} // namespace

void UseSkinAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(skinInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace skinaccessibility
{

bool exposed(const QWidget *element)
{
    if (element->isHidden()) {
        return false;
    }
    // An image that lets the mouse through is not there for the user: the lit key painted beneath it is.
    return !element->testAttribute(Qt::WA_TransparentForMouseEvents) || !qobject_cast<const SkinImage *>(element);
}

} // namespace skinaccessibility
