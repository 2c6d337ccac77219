#include "PageAccessible.h"

#include "AccessibleFactory.h"
#include "FocusStop.h"
#include "PageControl.h"

#include <QTabBar>

namespace {

QAccessibleInterface *pageFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && PageControl::controlOf(widget) ? new PageAccessible(widget) : nullptr;
}

} // namespace

PageAccessible::PageAccessible(QWidget *page)
    : AccessibleWidget(page, QAccessible::Pane)
{
}

void PageAccessible::install()
{
    installAccessibleFactory<pageFactory>();
}

PageControl *PageAccessible::pageControl() const
{
    return PageControl::controlOf(widget());
}

// The page control, also where the pages lie inside its scroller.
QAccessibleInterface *PageAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(pageControl());
}

QString PageAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && pageControl())
        return pageControl()->pageCaption(pageControl()->indexOfPage(widget()));
    return AccessibleWidget::text(t);
}

QList<QWidget *> PageAccessible::shownChildren() const
{
    QList<QWidget *> shown;
    for (QObject *child : widget()->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow() || control->isHidden())
            continue;
        // A control read through its keyboard stop is one object to a reader, the stop; a ring is
        // only the look of another's focus.
        const auto *ring = qobject_cast<FocusRing *>(control);
        if (FocusStop::of(control) || (ring && !qobject_cast<FocusStop *>(control)))
            continue;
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
