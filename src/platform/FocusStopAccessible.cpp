#include "FocusStopAccessible.h"

#include "AccessibleFactory.h"
#include "FocusStop.h"

FocusStopAccessible::FocusStopAccessible(QWidget *stop)
    : AccessibleWidget(stop, QAccessible::StaticText)
{
}

void FocusStopAccessible::install()
{
    installAccessibleFactory<accessibleFor<FocusStop, FocusStopAccessible>>();
}

QString FocusStopAccessible::text(QAccessible::Text t) const
{
    const QWidget *control = static_cast<FocusStop *>(widget())->control();
    if (!control)
        return QString();
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(control));
    if (!read)
        return QString();
    if (t == QAccessible::Description)
        return QString();
    if (t != QAccessible::Name)
        return read->text(t);
    const QString what = read->text(QAccessible::Description);
    const QString shows = read->text(QAccessible::Name);
    return what.isEmpty() ? shows : QStringLiteral("%1 %2").arg(what, shows);
}

QAccessible::State FocusStopAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.readOnly = true;
    return s;
}
