#pragma once

#include "AccessibleWidget.h"

class QAbstractButton;

// A push button as a screen reader sees it: named by its caption without the accelerator's mark,
// with the accelerator's keys, told pressed while held down, and with its press action whether
// it is enabled or not; a disabled button says so, and its press does nothing.
class ButtonAccessible : public AccessibleWidget
{
public:
    explicit ButtonAccessible(QWidget *button);

    // Installs the factory that gives this interface to the colour buttons and the flat tool
    // buttons; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAbstractButton *button() const;
};
