#pragma once

#include "AccessibleWidget.h"

class LinkLabel;

// The link label as a screen reader sees it: a link named by its address, whose press action opens
// the address as a click does.
class LinkLabelAccessible : public AccessibleWidget
{
public:
    explicit LinkLabelAccessible(QWidget *label);

    // Installs the factory that gives every link label this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    LinkLabel *label() const;
};
