#pragma once

#include "platform/AccessibleWidget.h"

class StatusBar;

// The status bar as a screen reader sees it: a status bar whose children, from left to right, are
// the labels it carries and its panels, each panel a text named by what it shows (the date, the
// time). A panel with no text of its own lies under a label and is not shown.
class StatusBarAccessible : public AccessibleWidget
{
public:
    explicit StatusBarAccessible(QWidget *bar);
    ~StatusBarAccessible() override;

    // Installs the factory that gives every status bar this interface; safe to call more than once.
    static void install();
    // Tells a listening screen reader that a panel's text changed.
    static void notifyPanelChanged(StatusBar *bar, int index);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    StatusBar *bar() const;
    QAccessibleInterface *panel(int index) const;
    QList<QAccessibleInterface *> children() const;

    mutable QList<QAccessible::Id> m_panels;
};
