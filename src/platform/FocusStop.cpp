#include "FocusStop.h"

#include "FocusStopAccessible.h"

FocusStop::FocusStop(QWidget *control)
    : FocusRing(control)
{
    FocusStopAccessible::install();
    setObjectName(control->objectName() + QStringLiteral("Stop"));
    setFocusPolicy(Qt::TabFocus);
}

FocusStop *FocusStop::of(const QWidget *control)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    const QList<FocusStop *> stops = parent->findChildren<FocusStop *>(QString(), Qt::FindDirectChildrenOnly);
    for (FocusStop *stop : stops)
        if (stop->control() == control)
            return stop;
    return nullptr;
}

void FocusStop::focusInEvent(QFocusEvent *event)
{
    FocusRing::focusInEvent(event);
    update();
}

void FocusStop::focusOutEvent(QFocusEvent *event)
{
    FocusRing::focusOutEvent(event);
    update();
}
