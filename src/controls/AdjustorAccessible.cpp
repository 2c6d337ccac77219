#include "AdjustorAccessible.h"

#include "controls/Adjustor.h"
#include "platform/AccessibleFactory.h"

AdjustorAccessible::AdjustorAccessible(QWidget *adjustor)
    : KeyPanelAccessible(adjustor, QAccessible::SpinBox)
{
}

void AdjustorAccessible::install()
{
    installAccessibleFactory<accessibleFor<Adjustor, AdjustorAccessible>>();
}

Adjustor *AdjustorAccessible::adjustor() const
{
    return static_cast<Adjustor *>(widget());
}

void *AdjustorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return KeyPanelAccessible::interface_cast(type);
}

QVariant AdjustorAccessible::currentValue() const
{
    return int(adjustor()->position());
}

void AdjustorAccessible::setCurrentValue(const QVariant &value)
{
    bool ok = false;
    const int position = value.toInt(&ok);
    if (ok && position >= adjustor()->minimum() && position <= adjustor()->maximum())
        adjustor()->setPosition(qint16(position));
}

QVariant AdjustorAccessible::maximumValue() const
{
    return int(adjustor()->maximum());
}

QVariant AdjustorAccessible::minimumValue() const
{
    return int(adjustor()->minimum());
}

QVariant AdjustorAccessible::minimumStepSize() const
{
    return int(adjustor()->smallAdjustment());
}
