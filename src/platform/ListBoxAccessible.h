#pragma once

#include "AccessibleWidget.h"

class ListBox;

// A list box as a screen reader sees it: a list whose children are its entries, each named by its
// text. An entry is told focused only while the list itself has the keyboard focus, so a list
// left behind on a page in the back never claims it.
class ListBoxAccessible : public AccessibleWidget
{
public:
    explicit ListBoxAccessible(QWidget *list);
    ~ListBoxAccessible() override;

    // Installs the factory that gives every list box this interface; safe to call more than once.
    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    ListBox *list() const;

    mutable QList<QAccessible::Id> m_entries;
};
