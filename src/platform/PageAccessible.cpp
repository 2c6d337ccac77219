#include "PageAccessible.h"

#include "AccessibleFactory.h"
#include "PageControl.h"

#include <QTabBar>

namespace {

QAccessibleInterface *pageFactory(const QString &, QObject *object)
{
    // Everything the page control holds besides its tabs is a page, or about to become one.
    auto *widget = qobject_cast<QWidget *>(object);
    auto *control = widget ? qobject_cast<PageControl *>(widget->parentWidget()) : nullptr;
    if (control && widget != control->tabBar())
        return new PageAccessible(widget);
    return nullptr;
}

} // namespace

PageAccessible::PageAccessible(QWidget *page)
    : QAccessibleWidget(page, QAccessible::Pane)
{
}

void PageAccessible::install()
{
    installAccessibleFactory<pageFactory>();
}

PageControl *PageAccessible::pageControl() const
{
    return qobject_cast<PageControl *>(widget()->parentWidget());
}

QString PageAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && pageControl())
        return pageControl()->pageCaption(pageControl()->indexOfPage(widget()));
    return QAccessibleWidget::text(t);
}

QList<QWidget *> PageAccessible::shownChildren() const
{
    QList<QWidget *> shown;
    for (QObject *child : widget()->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && !control->isWindow() && !control->isHidden())
            shown << control;
    }
    return shown;
}

int PageAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *PageAccessible::child(int index) const
{
    const QList<QWidget *> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int PageAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}
