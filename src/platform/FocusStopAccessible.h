#pragma once

#include "AccessibleWidget.h"

// A keyboard stop as a screen reader sees it: a text named by what the control it stands for is and
// shows, its description and then its name ("Running total 000210"): a reader on a text says
// its name alone, and "000210" alone says nothing of what it counts.
class FocusStopAccessible : public AccessibleWidget
{
public:
    explicit FocusStopAccessible(QWidget *stop);

    // Installs the factory that gives every keyboard stop this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};
