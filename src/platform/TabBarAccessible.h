#pragma once

#include "AccessibleWidget.h"
#include <QList>

// The page control's tabs as a screen reader sees them: a list of page tabs, each named by its
// caption, the one in front selected, and each pressed to bring its page to the front as a click
// on it does.
class TabBarAccessible : public AccessibleWidget
{
public:
    explicit TabBarAccessible(QWidget *tabs);
    ~TabBarAccessible() override;

    // Installs the factory that gives every tab bar this interface; safe to call more than once.
    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    // One interface a tab, made when first asked for.
    mutable QList<QAccessible::Id> m_tabs;
};
