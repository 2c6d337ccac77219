#pragma once

#include <QAccessible>

// The factory that gives every widget of type Widget an accessible interface of type Interface.
template<typename Widget, typename Interface>
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    auto *widget = qobject_cast<Widget *>(object);
    return widget ? new Interface(widget) : nullptr;
}

// Hands Factory to Qt once, however many controls ask for it: Qt keeps every factory it is given.
template<QAccessible::InterfaceFactory Factory>
void installAccessibleFactory()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    Q_UNUSED(installed);
}
