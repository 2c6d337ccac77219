#pragma once

#include "platform/AccessibleWidget.h"

class DayLabel;

// The day name as a screen reader sees it: a text named by the day whose press action enables
// Calculate and Delete, as a double-click or Enter on it does.
class DayLabelAccessible : public AccessibleWidget
{
public:
    explicit DayLabelAccessible(QWidget *label);

    // Installs the factory that gives every day label this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    QString localizedActionName(const QString &actionName) const override;
    QString localizedActionDescription(const QString &actionName) const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    DayLabel *label() const;
};
