#pragma once

#include "AccessibleWidget.h"

// A keyboard stop as a screen reader sees it: a text named and described as the control it stands
// for (a total read as "000210", "Running total").
class FocusStopAccessible : public AccessibleWidget
{
public:
    explicit FocusStopAccessible(QWidget *stop);

    // Installs the factory that gives every keyboard stop this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};
