/*
 * Presents the day label to assistive tools and lets them press it. install() registers the
 * factory that makes this interface for a DayLabel; the overrides then answer for the label's name
 * and its press action and leave everything else to AccessibleWidget.
 */
#include "DayLabelAccessible.h"

#include "pages/DayLabel.h"
#include "platform/AccessibleFactory.h"

DayLabelAccessible::DayLabelAccessible(QWidget *label)
    : AccessibleWidget(label, QAccessible::StaticText)
{
}

void DayLabelAccessible::install()
{
    installAccessibleFactory<accessibleFor<DayLabel, DayLabelAccessible>>();
}

DayLabel *DayLabelAccessible::label() const
{
    // The cast holds only for an object made on a DayLabel, although the constructor takes any
    // QWidget.
    return static_cast<DayLabel *>(widget());
}

QString DayLabelAccessible::text(QAccessible::Text t) const
{
    // A name set on the label wins; without one, the day it shows is read out.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return AccessibleWidget::text(t);
}

QStringList DayLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + AccessibleWidget::actionNames();
}

// The standard press action keeps its name for tools that look for it; what it does is said here.
QString DayLabelAccessible::localizedActionName(const QString &actionName) const
{
    if (actionName == pressAction())
        return QStringLiteral("Enable Calculate and Delete");
    return AccessibleWidget::localizedActionName(actionName);
}

QString DayLabelAccessible::localizedActionDescription(const QString &actionName) const
{
    if (actionName == pressAction())
        return QStringLiteral("Enable Calculate and Delete on any day of the week");
    return AccessibleWidget::localizedActionDescription(actionName);
}

void DayLabelAccessible::doAction(const QString &actionName)
{
    // Takes the same path as the keyboard: activate() emits activated().
    if (actionName == pressAction())
        label()->activate();
    else
        AccessibleWidget::doAction(actionName);
}

QStringList DayLabelAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return AccessibleWidget::keyBindingsForAction(actionName);
}
