#pragma once

#include "AccessibleWidget.h"

class PageControl;

// The page control as a screen reader sees it: its tabs, then its pages, wherever the pages lie
// inside it (in the scroller of a page control that keeps its pages' size).
class PageControlAccessible : public AccessibleWidget
{
public:
    explicit PageControlAccessible(QWidget *control);

    // Installs the factory that gives every page control this interface; safe to call more than once.
    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    PageControl *control() const;
};
