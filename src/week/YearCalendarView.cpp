/*
 * Maps between dates and the cells of the year's model, and sizes the table to what it shows. Key
 * moves are worked out on dates, not on rows and columns, so a step past Sunday reaches the next
 * Monday by itself, and the result is clamped to the model's year before it becomes an index
 * again. The layout runs from width to height: the width gives the side of a square cell, and that
 * side fixes the height, at construction, after a resize and after a model reset.
 */
#include "YearCalendarView.h"

#include "model/YearCalendarModel.h"
#include "week/CalendarHeader.h"
#include "week/YearDayDelegate.h"

#include <QAbstractButton>
#include <QScrollBar>

namespace {

constexpr int DaysPerWeek = 7;

} // namespace

YearCalendarView::YearCalendarView(YearCalendarModel *days, QWidget *parent)
    : QTableView(parent)
    , m_days(days)
{
    setHorizontalHeader(new CalendarHeader(Qt::Horizontal, this));
    setVerticalHeader(new CalendarHeader(Qt::Vertical, this));
    setModel(days);
    setItemDelegate(new YearDayDelegate(this));
    // The keys move a current day; nothing is chosen or edited.
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(NoFrame);
    setCornerButtonEnabled(false);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fitDays();
    // Another year can bring another number of columns, and so another side for the same width.
    connect(days, &QAbstractItemModel::modelReset, this, &YearCalendarView::fitDays);
}

void YearCalendarView::setCurrentDate(QDate date)
{
    const QDate first(m_days->year(), 1, 1);
    const QDate last(m_days->year(), 12, 31);
    // A date outside the year lands on its nearer end: with 2025 shown, 3 March 2026 becomes 31
    // December 2025.
    const QModelIndex day = m_days->indexOf(std::clamp(date, first, last));
    setCurrentIndex(day);
    scrollTo(day);
}

QDate YearCalendarView::currentDate() const
{
    return m_days->dateAt(currentIndex());
}

QModelIndex YearCalendarView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QDate first(m_days->year(), 1, 1);
    const QDate last(m_days->year(), 12, 31);
    const QDate from = currentDate().isValid() ? currentDate() : first;
    // A right-to-left layout mirrors the columns, so Left must then go a week on rather than back.
    const int week = isRightToLeft() ? -DaysPerWeek : DaysPerWeek;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Thursday goes back 1 - 4 = -3 days.
    const QDate monday = from.addDays(1 - from.dayOfWeek());
    QDate to = from;
    switch (action) {
    case MoveUp:
        to = from.addDays(-1);
        break;
    case MoveDown:
        to = from.addDays(1);
        break;
    case MoveLeft:
        to = from.addDays(-week);
        break;
    case MoveRight:
        to = from.addDays(week);
        break;
    case MoveHome:
        to = modifiers & Qt::ControlModifier ? first : monday;
        break;
    case MoveEnd:
        to = modifiers & Qt::ControlModifier ? last : monday.addDays(DaysPerWeek - 1);
        break;
    case MovePageUp:
        // addMonths() shortens a day the other month lacks: 31 March goes back to the last day of
        // February.
        to = from.addMonths(-1);
        break;
    case MovePageDown:
        to = from.addMonths(1);
        break;
    case MoveNext:
    case MovePrevious:
        break;
    }
    // A week can reach over the year's edge: Home on Thursday 1 January 2026 gives 29 December
    // 2025, which is brought back to 1 January.
    return m_days->indexOf(std::clamp(to, first, last));
}

void YearCalendarView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Qt 6.4's table tells every move of its current cell to a screen reader, focus or not.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

int YearCalendarView::sideFor(int width) const
{
    const int text = fontMetrics().height();
    const int room = width - verticalHeader()->sizeHint().width() - 2 * frameWidth();
    // With text 16 high, 53 columns in 848 pixels get 16 each; in 424 pixels they would get 8, are
    // held at 12, and the table scrolls sideways. The lower bound of 1 keeps a model without
    // columns from dividing by zero.
    return std::clamp(room / std::max(1, m_days->columnCount()), text * 3 / 4, text * 2);
}

void YearCalendarView::fitDays()
{
    const int side = sideFor(width());
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(side);
        header->setDefaultSectionSize(side);
    }
    verticalHeader()->setFixedWidth(verticalHeader()->sizeHint().width());
    // The bar takes its height from the rows, so it is added, or it would cover the bottom day.
    const int scrollBar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + DaysPerWeek * side + 2 * frameWidth() + scrollBar);
}

// The corner above the days' names is the calendar's base too, not a button; the table shows its
// button again at each new layout.
void YearCalendarView::updateGeometries()
{
    QTableView::updateGeometries();
    if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        corner->hide();
}

void YearCalendarView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitDays();
}

QSize YearCalendarView::sizeHint() const
{
    const int side = fontMetrics().height();
    // The height is the one fitDays() fixed last, so the hint agrees with it.
    return QSize(verticalHeader()->sizeHint().width() + m_days->columnCount() * side + 2 * frameWidth(), height());
}

QSize YearCalendarView::minimumSizeHint() const
{
    return QSize(verticalHeader()->sizeHint().width() + 8 * fontMetrics().height(), height());
}
