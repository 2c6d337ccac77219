#include "PJHotLabelAccessible.h"

#include "AccessibleFactory.h"
#include "ErrorHandler.h"
#include "PJHotLabel.h"

TPJHotLabelAccessible::TPJHotLabelAccessible(QWidget *label)
    : QAccessibleWidget(label, QAccessible::Link)
{
}

void TPJHotLabelAccessible::install()
{
    installAccessibleFactory<accessibleFor<TPJHotLabel, TPJHotLabelAccessible>>();
}

TPJHotLabel *TPJHotLabelAccessible::label() const
{
    return static_cast<TPJHotLabel *>(widget());
}

QString TPJHotLabelAccessible::text(QAccessible::Text t) const
{
    // The address is the caption; a name of its own, if given, goes first.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    if (t == QAccessible::Value)
        return label()->url();
    return QAccessibleWidget::text(t);
}

QStringList TPJHotLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

// As a click: a failure to open is reported by the application's error handler.
void TPJHotLabelAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (label()->isEnabled())
        ErrorHandler::guard([this] { label()->openURL(); });
}

QStringList TPJHotLabelAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
