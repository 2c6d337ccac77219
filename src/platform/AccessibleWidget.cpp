#include "AccessibleWidget.h"

#include "AccessibleFactory.h"
#include "ScreenPixels.h"

#include <QWidget>

namespace {

// Asked for every widget at its plainest class, after every factory for the classes it derives
// from, Qt's own included, has passed it by; and for the size grip, which Qt's own would take.
QAccessibleInterface *plainWidgetFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QSizeGrip"))
        return new AccessibleWidget(widget, QAccessible::Grip);
    if (className != QLatin1String("QWidget"))
        return nullptr;
    return new AccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Client);
}

} // namespace

AccessibleWidget::AccessibleWidget(QWidget *widget, QAccessible::Role role, const QString &name)
    : QAccessibleWidget(widget, role, name)
{
}

void AccessibleWidget::install()
{
    installAccessibleFactory<plainWidgetFactory>();
}

// A hidden widget has no place, as in Qt's own interfaces.
QRect AccessibleWidget::rect() const
{
    return widget()->isVisible() ? ScreenPixels::fromWidget(widget(), widget()->rect()) : QRect();
}

QAccessibleInterface *AccessibleWidget::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *found = child(i);
        if (found && found->isValid() && !found->state().invisible && found->rect().contains(x, y))
            return found;
    }
    return nullptr;
}
