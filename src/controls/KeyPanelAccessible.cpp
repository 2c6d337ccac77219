#include "KeyPanelAccessible.h"

#include "controls/KeyPanel.h"
#include "platform/AccessibleFactory.h"

namespace {

// Asked at the panel's own class, so that a kind of panel with an interface of its own (an
// adjustor) gets that one, whichever factory came first.
QAccessibleInterface *panelFactory(const QString &className, QObject *object)
{
    auto *panel = qobject_cast<KeyPanel *>(object);
    return panel && className == QLatin1String("KeyPanel") ? new KeyPanelAccessible(panel) : nullptr;
}

} // namespace

KeyPanelAccessible::KeyPanelAccessible(QWidget *panel, QAccessible::Role role)
    : AccessibleWidget(panel, role)
{
}

void KeyPanelAccessible::install()
{
    installAccessibleFactory<panelFactory>();
}
