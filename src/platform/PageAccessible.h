#pragma once

#include "AccessibleWidget.h"

class PageControl;

// A page of the page control as a screen reader sees it: a panel named by its tab's caption, whose
// children are the controls it shows. A control the page keeps hidden is not among them, nor found
// by searching the page.
class PageAccessible : public AccessibleWidget
{
public:
    explicit PageAccessible(QWidget *page);

    // Installs the factory that gives every page of a page control this interface; safe to call
    // more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    PageControl *pageControl() const;
    QList<QWidget *> shownChildren() const;
};
