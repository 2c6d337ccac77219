/*
 * Draws a row of sample squares, each followed by its name, using the calendar delegate's own
 * functions so that the two look alike. The names and the states are separate lists paired by
 * position, and the size hint adds up the same steps that painting takes.
 */
#include "YearLegend.h"

#include "week/YearDayDelegate.h"

#include <QPainter>

using DayState = YearCalendarModel::DayState;

namespace {

// In the order of names(): paintEvent() takes the state at the same position as the text, so a new
// entry must go into both lists.
constexpr DayState shownStates[] = {DayState::Marked, DayState::NotMarked, DayState::NotCalculated};

} // namespace

YearLegend::YearLegend(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Legend"));
    setAccessibleDescription(names().join(QStringLiteral(", ")));
}

QStringList YearLegend::names() const
{
    return {tr("Marked"), tr("Not marked"), tr("No Calculate that week")};
}

void YearLegend::setSheet(WeekBook::Sheet sheet)
{
    if (sheet == m_sheet)
        return;
    m_sheet = sheet;
    update();
}

int YearLegend::side() const
{
    return fontMetrics().height() + 2;
}

QSize YearLegend::sizeHint() const
{
    int width = 0;
    // A square, its text and two gaps per name, just as paintEvent() moves x; change both together
    // or the last name is cut off.
    for (const QString &name : names())
        width += side() + fontMetrics().horizontalAdvance(name) + 2 * fontMetrics().averageCharWidth();
    return QSize(width, side());
}

void YearLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QStringList texts = names();
    const int gap = fontMetrics().averageCharWidth();
    int x = 0;
    for (int at = 0; at < texts.size(); ++at) {
        const QRect square = YearDayDelegate::square(QRect(x, 0, side(), side()));
        // The top level shows the sheet's mark in its full colour.
        YearDayDelegate::drawDay(painter, square, palette(), m_sheet, shownStates[at], YearCalendarModel::Levels);
        x += side();
        const int textWidth = fontMetrics().horizontalAdvance(texts.at(at));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, 0, textWidth + gap, side()), Qt::AlignLeft | Qt::AlignVCenter, texts.at(at));
        x += textWidth + 2 * gap;
    }
}
