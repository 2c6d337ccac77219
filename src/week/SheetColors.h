#pragma once

#include "model/WeekBook.h"

#include <QColor>
#include <QPalette>

// Each sheet's colour in the Week window, chosen for the palette it is drawn in: on a light
// background a dark colour under a white mark, on a dark one a light colour under a dark mark,
// each at a contrast of 4.5 or more to its background and to the mark on it.
namespace SheetColors {

QColor fill(WeekBook::Sheet sheet, const QPalette &palette);
// The colour of a mark's tick, or a text, drawn on fill().
QColor onFill(const QPalette &palette);
bool isDark(const QPalette &palette);
// The contrast ratio of two colours, from 1 to 21, as the web's accessibility guidelines count it.
qreal contrast(const QColor &a, const QColor &b);

} // namespace SheetColors
