#include "PageControlAccessible.h"

#include "AccessibleFactory.h"
#include "PageControl.h"

#include <QTabBar>

PageControlAccessible::PageControlAccessible(QWidget *control)
    : AccessibleWidget(control)
{
}

void PageControlAccessible::install()
{
    installAccessibleFactory<accessibleFor<PageControl, PageControlAccessible>>();
}

PageControl *PageControlAccessible::control() const
{
    return static_cast<PageControl *>(widget());
}

int PageControlAccessible::childCount() const
{
    return 1 + control()->count();
}

QAccessibleInterface *PageControlAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(control()->tabBar());
    return index > 0 && index <= control()->count() ? QAccessible::queryAccessibleInterface(control()->page(index - 1))
                                                     : nullptr;
}

int PageControlAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QObject *object = child ? child->object() : nullptr;
    if (!object)
        return -1;
    if (object == control()->tabBar())
        return 0;
    const int page = control()->indexOfPage(qobject_cast<QWidget *>(object));
    return page >= 0 ? page + 1 : -1;
}
