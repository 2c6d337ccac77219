#include "ButtonAccessible.h"

#include "AccessibleFactory.h"
#include "ColorButton.h"

#include <QKeySequence>
#include <QToolButton>

namespace {

QAccessibleInterface *buttonFactory(const QString &, QObject *object)
{
    if (!qobject_cast<ColorButton *>(object) && !qobject_cast<QToolButton *>(object))
        return nullptr;
    return new ButtonAccessible(static_cast<QWidget *>(object));
}

// The caption as read: "&&" is an ampersand, a single "&" only marks the accelerator.
QString withoutMark(const QString &caption)
{
    QString read;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && ++i >= caption.size())
            break;
        read += caption.at(i);
    }
    return read;
}

} // namespace

ButtonAccessible::ButtonAccessible(QWidget *button)
    : AccessibleWidget(button, QAccessible::PushButton)
{
}

void ButtonAccessible::install()
{
    installAccessibleFactory<buttonFactory>();
}

QAbstractButton *ButtonAccessible::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString ButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return withoutMark(button()->text());
    if (t == QAccessible::Accelerator)
        return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    return AccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State s = AccessibleWidget::state();
    s.pressed = button()->isDown();
    s.checkable = button()->isCheckable();
    s.checked = button()->isChecked();
    return s;
}

// A tool asks for the action by its number: the list stays the same while the button is disabled,
// so that the number still leads to it.
QStringList ButtonAccessible::actionNames() const
{
    return QStringList{pressAction()} + AccessibleWidget::actionNames();
}

// As a click without the mouse: at once, and only while the button is enabled.
void ButtonAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        AccessibleWidget::doAction(actionName);
        return;
    }
    if (button()->isEnabled())
        button()->click();
}

QStringList ButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName != pressAction())
        return AccessibleWidget::keyBindingsForAction(actionName);
    const QString keys = text(QAccessible::Accelerator);
    return keys.isEmpty() ? QStringList() : QStringList{keys};
}
