#pragma once

#include "model/WeekBook.h"

#include <QColor>
#include <QPalette>

// The colours the Week window draws its figures in, taken from the widget's palette so that they
// read on a light and on a dark one: a mark stands out from the base and from a day without a mark
// at a contrast of 3 or more, a text at 4.5 or more.
namespace WeekColors {

// The palette's base is darker than its text.
bool isDark(const QPalette &palette);
// A sheet's mark: green for healthy food, red for indulgences, blue for exercises.
QColor mark(const QPalette &palette, WeekBook::Sheet sheet);
// A tick or a text drawn on a mark's colour.
QColor onMark(const QPalette &palette);
// A day that could have been marked and was not.
QColor unmarkedDay(const QPalette &palette);
// The outline of a day whose week has no Calculate.
QColor uncountedDay(const QPalette &palette);
// A text that is bad news, such as an indulgence's streak.
QColor caution(const QPalette &palette);
// A sheet's part of a bar on the Progress chart, and the chart's average line: the bars stand
// beside each other and the average over them, so they take shades apart from the marks'.
QColor bar(const QPalette &palette, WeekBook::Sheet sheet);
QColor averageLine(const QPalette &palette);
// From a (at 0) to b (at 1).
QColor mix(const QColor &a, const QColor &b, qreal at);

} // namespace WeekColors
