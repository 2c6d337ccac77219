#include "LabelAccessible.h"

#include "AccessibleFactory.h"

#include <QLabel>

namespace {

// Only a label of Qt's own class: the program's labels of their own kinds have interfaces of theirs.
QAccessibleInterface *plainLabelFactory(const QString &className, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    return label && className == QLatin1String("QLabel") ? new LabelAccessible(label) : nullptr;
}

} // namespace

LabelAccessible::LabelAccessible(QWidget *label)
    : AccessibleWidget(label, QAccessible::StaticText)
{
}

void LabelAccessible::install()
{
    installAccessibleFactory<plainLabelFactory>();
}

QString LabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<QLabel *>(widget())->text();
    return AccessibleWidget::text(t);
}

QAccessible::State LabelAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.readOnly = true;
    return s;
}
