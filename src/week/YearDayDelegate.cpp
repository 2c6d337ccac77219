/*
 * Paints one day of the calendar, and lends its drawing to other widgets through static functions
 * that need no model or view. paint() reads the day's state and level from the index and the sheet
 * from the model, draws the square, then adds the ring if the view's current index is this day.
 * The square's inset and the ring's offset depend on each other: change one and the other must
 * follow.
 */
#include "YearDayDelegate.h"

#include "week/WeekColors.h"

#include <QAbstractItemView>
#include <QPainter>

using DayState = YearCalendarModel::DayState;

QRect YearDayDelegate::square(const QRect &cell)
{
    const int side = std::min(cell.width(), cell.height());
    // The focused ring's outer line lies 3 pixels outside the square, so a smaller inset would
    // push it into the next cell. A cell of 24 gets an inset of 4 and a square of 16; one of 12
    // gets 3 and 6.
    const int inset = std::max(3, side / 6);
    QRect square(0, 0, side - 2 * inset, side - 2 * inset);
    square.moveCenter(cell.center());
    return square;
}

void YearDayDelegate::drawDay(QPainter &painter, const QRect &square, const QPalette &palette, WeekBook::Sheet sheet,
                              DayState state, int level)
{
    switch (state) {
    case DayState::ToCome:
        break;
    case DayState::NotCalculated:
        painter.setPen(WeekColors::uncountedDay(palette));
        painter.setBrush(Qt::NoBrush);
        // drawRect() with a one-pixel pen covers a pixel more each way than its rectangle, hence
        // the -1 to match the filled squares.
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        break;
    case DayState::NotMarked:
        painter.fillRect(square, WeekColors::unmarkedDay(palette));
        break;
    case DayState::Marked: {
        // The fewest marks still stand well apart from none.
        const qreal depth
            = 0.4 + 0.6 * (std::clamp(level, 1, YearCalendarModel::Levels) - 1) / (YearCalendarModel::Levels - 1);
        // Level 1 mixes at 0.4 and the top level at 1.0, the full mark colour; levels outside that
        // range are clamped to it.
        painter.fillRect(square,
                         WeekColors::mix(WeekColors::unmarkedDay(palette), WeekColors::mark(palette, sheet), depth));
        break;
    }
    }
}

void YearDayDelegate::drawRing(QPainter &painter, const QRect &square, const QPalette &palette, bool focused)
{
    painter.setPen(palette.color(QPalette::Text));
    painter.setBrush(Qt::NoBrush);
    // A pixel of room between the square and the ring.
    const QRect ring = square.adjusted(-2, -2, 2, 2);
    for (int line = 0; line < (focused ? 2 : 1); ++line)
        painter.drawRect(ring.adjusted(-line, -line, line - 1, line - 1));
}

void YearDayDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant state = index.data(YearCalendarModel::StateRole);
    const auto *days = qobject_cast<const YearCalendarModel *>(index.model());
    // The sheet comes from the model itself, so an index of another model class, a proxy's
    // included, draws nothing.
    if (!state.isValid() || !days)
        return;
    const QRect day = square(option.rect);
    painter->save();
    drawDay(*painter, day, option.palette, days->sheet(), DayState(state.toInt()),
            index.data(YearCalendarModel::LevelRole).toInt());
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (view && view->currentIndex() == index)
        drawRing(*painter, day, option.palette, view->hasFocus());
    painter->restore();
}
