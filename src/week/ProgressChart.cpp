/*
 * Draws a scrolling chart of weekly bars with a running total, and lets the keyboard or mouse make
 * one bar current. setBars gives the bars to a ChartLayout, place() fits it to the viewport and
 * font and sets the scroll range, and the drawing helpers read their rectangles from it. The
 * layout counts x from the start of the scrolled content; toView and toContent convert to and from
 * the viewport. Painting, hit tests and scrolling share that mapping, so place() has to run after
 * a change of bars, size or font, before positions are read.
 */
#include "ProgressChart.h"

#include "model/ItemProgressModel.h"
#include "week/ProgressChartAccessible.h"
#include "week/WeekColors.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

// The chart's colours, from the palette: text and lines in the palette's own text colour, and for
// the sheets shades that stand out on a light base and on a dark one alike.
struct ProgressChart::Shades
{
    QColor text;
    // Also the colour of the hatching laid over an indulgence bar.
    QColor base;
    // For the scales' steps other than zero; the zero lines take the text colour.
    QColor grid;
    QColor gap;
    QColor current;
    QColor health;
    QColor exercise;
    QColor indulgence;
    QColor average;
    // Fills the area between the running total and its zero; the line itself is drawn in the text
    // colour.
    QColor total;
};

// Worked out again at each paint rather than kept, so the colours follow the palette without a
// step to refresh them.
ProgressChart::Shades ProgressChart::shades() const
{
    const QPalette &pal = palette();
    Shades c;
    c.text = pal.color(QPalette::Text);
    c.base = pal.color(QPalette::Base);
    c.grid = WeekColors::mix(c.base, c.text, 0.2);
    c.gap = WeekColors::mix(c.base, c.text, 0.1);
    c.current = WeekColors::mix(c.base, pal.color(QPalette::Highlight), 0.3);
    c.health = WeekColors::bar(pal, WeekBook::Sheet::Health);
    c.exercise = WeekColors::bar(pal, WeekBook::Sheet::Exercise);
    c.indulgence = WeekColors::bar(pal, WeekBook::Sheet::Indulgence);
    c.average = WeekColors::averageLine(pal);
    c.total = WeekColors::mix(c.base, c.text, 0.15);
    return c;
}

ProgressChart::ProgressChart(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    ProgressChartAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    setAccessibleName(tr("Score chart"));
    place();
}

ProgressChart::~ProgressChart() = default;

void ProgressChart::setBars(const QList<Bar> &bars, QDate from, QDate to)
{
    // The new layout has not been fitted to the viewport yet: place() below must come before
    // scrollToBar, which needs the column positions and a scroll range that already covers the new
    // bars.
    m_layout = ChartLayout(bars, from, to);
    if (bars.isEmpty())
        m_current = -1;
    else
        m_current = m_current < 0 ? int(bars.size()) - 1 : std::min(m_current, int(bars.size()) - 1);
    setAccessibleDescription(bars.isEmpty()
                                 ? tr("No weeks to show")
                                 : tr("%n weeks; Left and Right go from week to week", nullptr, int(bars.size())));
    updateGeometry();
    place();
    scrollToBar(m_current);
    viewport()->update();
}

// The order matters: place() passes the texts in this order and drawLegend pairs each box with the
// entry at the same index. The last two entries appear only when the layout has such weeks, so the
// list can change with the bars.
QList<ProgressChart::Legend> ProgressChart::legend() const
{
    if (bars().isEmpty())
        return {};
    QList<Legend> entries{Legend::Health, Legend::Exercise, Legend::Indulgence,
                          Legend::Score,  Legend::Average,  Legend::RunningTotal};
    if (m_layout.hasGaps())
        entries << Legend::Gap;
    if (m_layout.hasScoresOnly())
        entries << Legend::ScoreOnly;
    return entries;
}

QString ProgressChart::legendText(Legend entry)
{
    switch (entry) {
    case Legend::Health:
        return ItemProgressModel::sheetName(WeekBook::Sheet::Health);
    case Legend::Exercise:
        return ItemProgressModel::sheetName(WeekBook::Sheet::Exercise);
    case Legend::Indulgence:
        return ItemProgressModel::sheetName(WeekBook::Sheet::Indulgence);
    case Legend::Score:
        return tr("Week score");
    case Legend::Average:
        return tr("Average of %n weeks", nullptr, ProgressTableModel::AverageWeeks);
    case Legend::RunningTotal:
        return tr("Running total");
    case Legend::Gap:
        return tr("No Calculate");
    case Legend::ScoreOnly:
        return tr("Score only, marks not known");
    }
    return QString();
}

QStringList ProgressChart::legendTexts() const
{
    QStringList texts;
    for (Legend entry : legend())
        texts << legendText(entry);
    return texts;
}

// Fits the layout to the present viewport, font and legend, then matches the scroll bar to it.
// Content 1000 wide in a plot 400 wide gives a range of 0 to 600, so the furthest scroll shows 600
// to 999; content narrower than the plot gives 0 and no scrolling.
void ProgressChart::place()
{
    ++m_placings;
    m_layout.place(viewport()->size(), fontMetrics(), legendTexts());
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, m_layout.contentWidth() - m_layout.plot().width()));
    bar->setPageStep(m_layout.plot().width());
    bar->setSingleStep(m_layout.columnWidth());
}

// Takes an index out of range and clamps it, so the key handler can add or subtract without
// checks; with no bars it settles on -1. An unchanged bar returns early, with no repaint, signal
// or word to a screen reader.
void ProgressChart::setCurrentBar(int bar)
{
    bar = bars().isEmpty() ? -1 : std::clamp(bar, 0, int(bars().size()) - 1);
    if (bar == m_current)
        return;
    // updateBar works from the present scroll offset, so the old column is marked for repaint
    // before the scroll and the new one after it.
    updateBar(m_current);
    m_current = bar;
    scrollToBar(bar);
    updateBar(bar);
    tellFocus();
    emit currentBarChanged(bar);
}

// With the plot's left edge at 50 and a scroll of 120, content x 200 lies at 50 + 200 - 120 = 130
// in the viewport; toContent takes 130 back to 200.
int ProgressChart::toView(int contentX) const
{
    return m_layout.plot().left() + contentX - horizontalScrollBar()->value();
}

int ProgressChart::toContent(int viewX) const
{
    return viewX - m_layout.plot().left() + horizontalScrollBar()->value();
}

// Gives an empty rectangle for a bad index or a bar scrolled out of the plot. A bar partly in view
// comes back whole, not cut to the plot.
QRect ProgressChart::barRect(int bar) const
{
    if (bar < 0 || bar >= bars().size())
        return QRect();
    const QRect r = m_layout.barRect(bar).translated(toView(0), 0);
    return r.intersects(m_layout.plot()) ? r : QRect();
}

int ProgressChart::barAt(const QPoint &viewportPoint) const
{
    // Without this test a point over the scale labels would hit a hidden week: with the plot at 50
    // and a scroll of 120, x 20 maps to content 90, which is scrolled out of view.
    if (!m_layout.plot().contains(viewportPoint))
        return -1;
    return m_layout.barAt(toContent(viewportPoint.x()));
}

// The least scroll that brings the bar's column into the plot.
void ProgressChart::scrollToBar(int bar)
{
    if (bar < 0)
        return;
    // With a plot 400 wide scrolled to 100, content 100 to 499 is in view. A column at 500 to 519
    // sets the scroll to 519 + 1 - 400 = 120, just enough to show its last pixel; a column
    // starting at 80 sets it to 80.
    const QRect column = m_layout.columnRect(m_layout.column(bar));
    QScrollBar *scroll = horizontalScrollBar();
    if (column.left() < scroll->value())
        scroll->setValue(column.left());
    else if (column.right() >= scroll->value() + m_layout.plot().width())
        scroll->setValue(column.right() + 1 - m_layout.plot().width());
}

// The current bar is marked over its whole column, and its focus frame a little around it.
void ProgressChart::updateBar(int bar)
{
    if (bar < 0 || bar >= bars().size())
        return;
    const QRect column = m_layout.columnRect(m_layout.column(bar)).translated(toView(0), 0);
    // The margin of 2 covers the focus frame, which reaches one pixel past the column on each
    // side. A column out of view leaves an empty rectangle and nothing to repaint.
    viewport()->update(column.adjusted(-2, 0, 2, 0).intersected(m_layout.plot()));
}

// A screen reader is taken to the bar the keyboard is on.
void ProgressChart::tellFocus()
{
    // focusInEvent queues this call, so the focus may have moved on or the bars may be gone by the
    // time it runs; both are checked here and not by the callers.
    if (hasFocus() && m_current >= 0)
        ProgressChartAccessible::notifyBarFocused(this, m_current);
}

// The columns under a stretch of the viewport, both ends included. With the plot at 50, a scroll
// of 120 and columns 20 wide, x 60 to 99 is content 130 to 169, so columns 6 to 8. A stretch left
// of the plot can give first above last: unscrolled, 0 to 30 gives 0 and -1, and paintEvent draws
// no weeks then. The column width must not be zero.
std::pair<int, int> ProgressChart::columnsIn(int left, int right) const
{
    const int width = m_layout.columnWidth();
    const int first = std::max(0, toContent(std::max(left, m_layout.plot().left())) / width);
    const int last = std::min(m_layout.columnCount() - 1, toContent(std::min(right, m_layout.plot().right())) / width);
    return {first, last};
}

QSize ProgressChart::sizeHint() const
{
    return QSize(480, fontMetrics().height() * 18);
}

QSize ProgressChart::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30, fontMetrics().height() * 12);
}

void ProgressChart::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const Shades c = shades();
    const QRect dirty = event->rect();
    p.setClipRect(dirty);
    if (bars().isEmpty()) {
        p.setPen(c.text);
        p.drawText(viewport()->rect(), Qt::AlignCenter, tr("No weeks yet: Calculate keeps each week here."));
        return;
    }
    // The legend and the scale labels stay put when the weeks scroll and lie outside the scrolled
    // region, so they are drawn before the clip narrows to it.
    drawLegend(p, c);
    drawScaleLabels(p, c);
    // What follows scrolls with the weeks: it stays within the plot and the time axis's labels.
    p.setClipRegion(QRegion(dirty).intersected(scrolled()));
    const auto [first, last] = columnsIn(dirty.left(), dirty.right());
    if (first <= last) {
        const QList<int> shown = m_layout.barsIn(first, last);
        // Each layer paints over the one before: shading lies under the grid, the grid under the
        // bars, and the average line over the bars.
        drawGaps(p, c, first, last);
        drawGrid(p, c);
        drawBars(p, c, shown);
        drawAverage(p, c, shown);
        drawRunningTotal(p, c, shown);
    }
    // The labels of all the columns in view, as a label may reach over the dirty part from beside it.
    const auto [firstShown, lastShown] = columnsIn(m_layout.plot().left(), m_layout.plot().right());
    drawTimeLabels(p, c, firstShown, lastShown);
}

void ProgressChart::drawLegend(QPainter &p, const Shades &c) const
{
    const QList<QRect> &boxes = m_layout.legendBoxes();
    if (boxes.isEmpty() || !p.clipBoundingRect().intersects(boxes.first() | boxes.last()))
        return;
    const QList<Legend> entries = legend();
    const int line = fontMetrics().height();
    // The boxes date from the last place(), while the entries are worked out now; the loop stops
    // at the shorter list.
    for (qsizetype i = 0; i < boxes.size() && i < entries.size(); ++i) {
        const QRect box = boxes.at(i);
        // With a line height of 16 the sample is 32 wide and 12 high, with 2 pixels free above and
        // below; the stroke is a bar 2 pixels high at its middle.
        const QRect sample(box.left(), box.top() + 2, 2 * line, line - 4);
        const QRect stroke(sample.left(), sample.center().y() - 1, sample.width(), 2);
        switch (entries.at(i)) {
        case Legend::Health:
            p.fillRect(sample, c.health);
            break;
        case Legend::Exercise:
            p.fillRect(sample, c.exercise);
            break;
        case Legend::Indulgence:
            p.fillRect(sample, c.indulgence);
            p.fillRect(sample, QBrush(c.base, Qt::BDiagPattern));
            break;
        case Legend::Score:
            p.fillRect(stroke, c.text);
            break;
        case Legend::Average:
            p.fillRect(stroke, c.average);
            break;
        case Legend::RunningTotal:
            p.fillRect(sample.adjusted(0, sample.height() / 2, 0, 0), c.total);
            p.fillRect(stroke, c.text);
            break;
        case Legend::Gap:
            p.fillRect(sample, c.gap);
            break;
        case Legend::ScoreOnly:
            p.setPen(c.text);
            p.setBrush(Qt::NoBrush);
            // A one pixel pen draws the right and bottom edges just outside the rectangle given,
            // so it is made one smaller to keep the outline within the sample.
            p.drawRect(sample.adjusted(0, 0, -1, -1));
            break;
        }
        p.setPen(c.text);
        // The width makes the text end on the box's last pixel: with the sample ending at 31 and
        // the box at 120, the text starts at 36 and is 85 wide, so it ends at 120.
        p.drawText(QRect(sample.right() + 5, box.top(), box.right() - sample.right() - 4, line),
                   Qt::AlignLeft | Qt::AlignVCenter, legendText(entries.at(i)));
    }
}

// Each panel's scale, on the left.
void ProgressChart::drawScaleLabels(QPainter &p, const Shades &c) const
{
    const QRect plot = m_layout.plot();
    // Scrolling and a change of current bar repaint nothing left of the plot, so the labels are
    // skipped then.
    if (p.clipBoundingRect().left() >= plot.left())
        return;
    p.setPen(c.text);
    const int line = fontMetrics().height();
    for (const ChartLayout::Scale *s : {&m_layout.totalScale(), &m_layout.scoreScale()}) {
        const QList<qint64> ticks = s->ticks();
        const QStringList labels = s->labels();
        for (qsizetype i = 0; i < ticks.size(); ++i)
            p.drawText(QRect(0, s->y(double(ticks.at(i))) - line / 2, plot.left() - 4, line),
                       Qt::AlignRight | Qt::AlignVCenter, labels.at(i));
    }
}

// Light lines across the plot at each step of the scales, and the zero lines dark.
void ProgressChart::drawGrid(QPainter &p, const Shades &c) const
{
    const QRect plot = m_layout.plot();
    const QRect dirty = p.clipBoundingRect().toRect();
    // The lines run only over the part being repainted; they are solid and level, so the pieces
    // join up with what is already on the screen.
    const int left = std::max(plot.left(), dirty.left());
    const int right = std::min(plot.right(), dirty.right());
    for (const ChartLayout::Scale *s : {&m_layout.totalScale(), &m_layout.scoreScale()}) {
        for (qint64 value : s->ticks()) {
            const int y = s->y(double(value));
            if (y < dirty.top() || y > dirty.bottom())
                continue;
            p.setPen(value == 0 ? c.text : c.grid);
            p.drawLine(left, y, right, y);
        }
    }
}

// Weeks without a Calculate: their columns shaded, one stretch at a time; and the current week's
// column marked out.
void ProgressChart::drawGaps(QPainter &p, const Shades &c, int first, int last) const
{
    const QRect plot = m_layout.plot();
    const int width = m_layout.columnWidth();
    if (m_current >= 0)
        p.fillRect(m_layout.columnRect(m_layout.column(m_current)).translated(toView(0), 0), c.current);
    for (int column = first; column <= last; ++column) {
        if (!m_layout.isGap(column))
            continue;
        const int start = column;
        // The inner loop moves the outer loop's own counter to the end of the stretch. With gaps
        // at columns 4 to 6, start is 4, column stops at 6 and one fill covers 3 columns; the
        // outer loop goes on at 7. The stretch stops at last, as the rest lies outside the
        // repaint.
        while (column + 1 <= last && m_layout.isGap(column + 1))
            ++column;
        p.fillRect(QRect(toView(start * width), plot.top(), (column - start + 1) * width, plot.height()), c.gap);
    }
}

void ProgressChart::drawBars(QPainter &p, const Shades &c, const QList<int> &shown) const
{
    // Adding this to a content x gives the viewport x, so one offset serves all the parts of all
    // the bars.
    const int offset = toView(0);
    const QBrush hatch(c.base, Qt::BDiagPattern);
    for (int bar : shown) {
        const ChartLayout::BarParts parts = m_layout.barParts(bar);
        p.fillRect(parts.health.translated(offset, 0), c.health);
        p.fillRect(parts.exercise.translated(offset, 0), c.exercise);
        if (!parts.indulgence.isEmpty()) {
            // Hatched, so that it reads without colour.
            const QRect r = parts.indulgence.translated(offset, 0);
            p.fillRect(r, c.indulgence);
            p.fillRect(r, hatch);
        }
        if (!parts.scoreOnly.isEmpty()) {
            p.setPen(c.text);
            p.setBrush(Qt::NoBrush);
            p.drawRect(parts.scoreOnly.translated(offset, 0).adjusted(0, 0, -1, -1));
        }
        const QRect r = m_layout.barRect(bar).translated(offset, 0);
        // The score's line is 2 pixels high and stands out one pixel on each side of the bar, so
        // it can be told from the edge of a coloured part.
        p.fillRect(QRect(r.left() - 1, parts.scoreY - 1, r.width() + 2, 2), c.text);
    }
    // Drawn after the bars so that they do not cover it, and only with the focus, which is why
    // both focus events repaint the current bar.
    if (m_current >= 0 && hasFocus()) {
        const QRect column = m_layout.columnRect(m_layout.column(m_current)).translated(offset, 0);
        p.setPen(QPen(c.text, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(column.adjusted(-1, 0, 0, -1));
    }
}

// The average of four weeks, broken where no week was calculated in that many.
void ProgressChart::drawAverage(QPainter &p, const Shades &c, const QList<int> &shown) const
{
    p.setPen(QPen(c.average, 2));
    const int offset = toView(0);
    const ChartLayout::Scale &s = m_layout.scoreScale();
    QPoint previous;
    int previousColumn = -1;
    for (int bar : shown) {
        const QPoint at(offset + m_layout.barCenter(bar), s.y(bars().at(bar).average));
        const int column = m_layout.column(bar);
        // Two points are joined only if their columns are at most AverageWeeks apart: were that 4,
        // columns 10 and 14 would be joined but 10 and 15 not. The second test keeps the line from
        // crossing firstDatedColumn: a dated bar joins only a previous one at or after that
        // column, an undated bar only one before it.
        const bool sameRun = previousColumn >= 0 && column - previousColumn <= ProgressTableModel::AverageWeeks
            && bars().at(bar).dated == (previousColumn >= m_layout.firstDatedColumn());
        if (sameRun)
            p.drawLine(previous, at);
        // Updated even when no line was drawn, so a new run starts from this bar.
        previous = at;
        previousColumn = column;
    }
}

// The running total: a line in its own panel, over a light area down to its zero. It stands from
// a week's column to the next week's, through any weeks without a Calculate between.
void ProgressChart::drawRunningTotal(QPainter &p, const Shades &c, const QList<int> &shown) const
{
    const int offset = toView(0);
    const ChartLayout::Scale &s = m_layout.totalScale();
    const int zero = s.y(0);
    const int width = m_layout.columnWidth();
    QPolygon line;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int bar = shown.at(i);
        const int left = offset + m_layout.column(bar) * width;
        // A bar's step ends one pixel before the next shown bar's column. With columns 20 wide and
        // no offset, bars in columns 3 and 6 make the first step run from 60 to 119; the last
        // shown bar covers just its own column.
        const int right = i + 1 < shown.size() ? offset + m_layout.column(shown.at(i + 1)) * width - 1 : left + width - 1;
        const int y = s.y(bars().at(bar).runningTotal);
        // y grows downwards and a total can lie on either side of zero, so the smaller y is taken
        // as the top.
        p.fillRect(QRect(QPoint(left, std::min(y, zero)), QPoint(right, std::max(y, zero))), c.total);
        // Two points at the same height make the level part of the step; the polyline joins them
        // to the next pair with the rise or fall.
        line << QPoint(left, y) << QPoint(right, y);
    }
    p.setPen(QPen(c.text, 2));
    p.drawPolyline(line);
}

void ProgressChart::drawTimeLabels(QPainter &p, const Shades &c, int first, int last) const
{
    const QRect band = m_layout.timeBand();
    if (!p.clipBoundingRect().intersects(band))
        return;
    p.setPen(c.text);
    const QFontMetrics metrics = fontMetrics();
    const int offset = toView(0);
    for (const ChartLayout::TimeLabel &label : m_layout.timeLabels(first, last)) {
        const int x = offset + label.x;
        p.drawLine(x, band.top(), x, band.top() + 3);
        const int width = metrics.horizontalAdvance(label.text);
        // Text drawn at a point sits on its baseline, so the ascent is added to place its top 4
        // pixels below the band's, clear of the tick. Half the width is taken off to centre it on
        // the tick.
        p.drawText(QPoint(x - width / 2, band.top() + 4 + metrics.ascent()), label.text);
    }
}

void ProgressChart::keyPressEvent(QKeyEvent *event)
{
    // A page is the number of whole columns that fit: a plot 410 wide with columns of 20 moves by
    // 20 weeks. The inner limit avoids dividing by zero, and the outer one makes a page move at
    // least one week in a narrow plot.
    const int page = std::max(1, m_layout.plot().width() / std::max(1, m_layout.columnWidth()));
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentBar(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentBar(m_current + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentBar(m_current - page);
        break;
    case Qt::Key_PageDown:
        setCurrentBar(m_current + page);
        break;
    case Qt::Key_Home:
        setCurrentBar(0);
        break;
    case Qt::Key_End:
        // With no bars this passes -1, which is already the current bar, so nothing happens.
        setCurrentBar(int(bars().size()) - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The key counts as handled even at either end, where the current bar does not change.
    event->accept();
}

void ProgressChart::mousePressEvent(QMouseEvent *event)
{
    // A press outside the plot, or where the layout finds no bar, leaves the current bar as it
    // was.
    const int bar = barAt(event->position().toPoint());
    if (bar >= 0)
        setCurrentBar(bar);
    QAbstractScrollArea::mousePressEvent(event);
}

void ProgressChart::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    updateBar(m_current);
    // After the focus event that Qt sends for the chart itself once this returns: the reader then
    // says the chart and goes on to the week.
    QMetaObject::invokeMethod(this, &ProgressChart::tellFocus, Qt::QueuedConnection);
}

void ProgressChart::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    updateBar(m_current);
}

void ProgressChart::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes the plot and the scroll range, so the layout is placed first and the
    // current bar brought back into view after it.
    place();
    scrollToBar(m_current);
}

void ProgressChart::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Both can change the font's measurements, on which the layout and the legend's boxes depend.
    // Colours need no new placing, as shades() reads them at each paint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        place();
        viewport()->update();
    }
}

QRegion ProgressChart::scrolled() const
{
    // Serves both as the clip for painting the weeks and as the area moved by scrollContentsBy.
    // The two must agree, or scrolling would move pixels that the weeks' painting does not renew.
    return QRegion(m_layout.plot()) + QRegion(m_layout.timeBand());
}

// Only the weeks move; the scales and the legend stay.
void ProgressChart::scrollContentsBy(int dx, int)
{
    // The pixels already drawn are moved within each rectangle, and only the strip uncovered is
    // repainted, which is why paintEvent limits its work to the dirty columns.
    for (const QRect &r : scrolled())
        viewport()->scroll(dx, 0, r);
}

bool ProgressChart::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int bar = barAt(help->pos());
        // The bar's rectangle is passed along so that the tip goes away once the mouse leaves that
        // bar. Where there is no bar, a tip still showing is hidden.
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), bars().at(bar).spoken, viewport(), barRect(bar));
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
