#include "LinkLabelAccessible.h"

#include "AccessibleFactory.h"
#include "ErrorHandler.h"
#include "LinkLabel.h"

LinkLabelAccessible::LinkLabelAccessible(QWidget *label)
    : AccessibleWidget(label, QAccessible::Link)
{
}

void LinkLabelAccessible::install()
{
    installAccessibleFactory<accessibleFor<LinkLabel, LinkLabelAccessible>>();
}

LinkLabel *LinkLabelAccessible::label() const
{
    return static_cast<LinkLabel *>(widget());
}

QString LinkLabelAccessible::text(QAccessible::Text t) const
{
    // The address is the caption; a name of its own, if given, goes first.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    if (t == QAccessible::Value)
        return label()->url();
    return AccessibleWidget::text(t);
}

QStringList LinkLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + AccessibleWidget::actionNames();
}

// As a click: a failure to open is reported by the application's error handler.
void LinkLabelAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        AccessibleWidget::doAction(actionName);
        return;
    }
    if (label()->isEnabled())
        ErrorHandler::guard([this] { label()->openURL(); });
}

QStringList LinkLabelAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return AccessibleWidget::keyBindingsForAction(actionName);
}
