#pragma once

#include "model/YearCalendarModel.h"

#include <QStyledItemDelegate>

// A day of the year calendar as a square: filled in the sheet's colour when marked (deeper for
// more items of a sheet), grey when not, an outline when its week has no Calculate, nothing when it
// is to come. The day the keys are on is ringed in the palette's text colour, twice as thick while
// the calendar has the focus, so it is never lost.
class YearDayDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The square of a day within its cell, room left around it for the ring.
    static QRect square(const QRect &cell);
    static void drawDay(QPainter &painter, const QRect &square, const QPalette &palette, WeekBook::Sheet sheet,
                        YearCalendarModel::DayState state, int level);
    static void drawRing(QPainter &painter, const QRect &square, const QPalette &palette, bool focused);
};
