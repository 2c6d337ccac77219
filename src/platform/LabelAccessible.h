#pragma once

#include "AccessibleWidget.h"

// A plain label as a screen reader sees it: a text named by what it shows.
class LabelAccessible : public AccessibleWidget
{
public:
    explicit LabelAccessible(QWidget *label);

    // Installs the factory that gives every plain label this interface; safe to call more than once.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};
