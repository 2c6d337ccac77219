#pragma once

#include "platform/AccessibleWidget.h"

#include <QHash>

class ProgressChart;

// What a screen reader finds of the chart: a list of the weeks, one child each, named with the
// week's dates, score, each sheet's points, average and running total. As the keyboard moves from
// week to week the reader is taken to the week's child, which it reads as it reads any item it
// comes to (a change of the chart's own name it would pass over).
class ProgressChartAccessible : public AccessibleWidget
{
public:
    explicit ProgressChartAccessible(QWidget *chart);
    ~ProgressChartAccessible() override;

    // Installs the factory that gives every chart this interface; safe to call more than once.
    static void install();
    // Tells a listening screen reader that the keyboard is now on this bar.
    static void notifyBarFocused(ProgressChart *chart, int bar);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    ProgressChart *chart() const;

    mutable QHash<int, QAccessible::Id> m_bars;
};
