#include "ChartLayout.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int DaysPerWeek = 7;
constexpr int WeeksPerYear = 52;
// Room around the plot and between its parts.
constexpr int Padding = 4;
// The running total's panel takes this share of the panels' height; the points a week the rest.
constexpr double TotalShare = 0.3;

qint64 floorTo(qint64 value, qint64 step)
{
    const qint64 q = value / step;
    return (value % step != 0 && value < 0 ? q - 1 : q) * step;
}

qint64 ceilTo(qint64 value, qint64 step)
{
    const qint64 q = value / step;
    return (value % step != 0 && value > 0 ? q + 1 : q) * step;
}

// The least of 1, 2 or 5 times a power of ten that covers span in at most count steps.
qint64 niceStep(qint64 span, int count)
{
    for (qint64 magnitude = 1;; magnitude *= 10) {
        for (qint64 factor : {1, 2, 5}) {
            if (span <= factor * magnitude * count)
                return factor * magnitude;
        }
    }
}

QString yearText(QDate date)
{
    return QLocale().toString(date, QStringLiteral("yyyy"));
}

} // namespace

ChartLayout::Scale ChartLayout::Scale::spanning(qint64 low, qint64 high, int top, int bottom, int maxSteps)
{
    Scale s;
    s.top = top;
    s.bottom = bottom;
    s.step = niceStep(std::max<qint64>(1, high - low), std::max(1, maxSteps));
    s.low = floorTo(low, s.step);
    s.high = ceilTo(high, s.step);
    if (s.high == s.low)
        s.high = s.low + s.step;
    return s;
}

int ChartLayout::Scale::y(double value) const
{
    return bottom - int(std::lround((value - double(low)) * (bottom - top) / double(high - low)));
}

QList<qint64> ChartLayout::Scale::ticks() const
{
    QList<qint64> ticks;
    for (qint64 value = low; value <= high; value += step)
        ticks << value;
    return ticks;
}

QStringList ChartLayout::Scale::labels() const
{
    QStringList labels;
    for (qint64 value : ticks())
        labels << QString::number(value);
    return labels;
}

ChartLayout::ChartLayout(const QList<Bar> &bars, QDate from, QDate to)
    : m_bars(bars)
{
    placeColumns(from, to);
    // Both ranges hold zero: each panel has its zero line.
    for (const Bar &bar : m_bars) {
        qint64 up = std::max(0, bar.score);
        qint64 down = std::min(0, bar.score);
        if (bar.points) {
            const auto &p = *bar.points;
            up = std::max<qint64>(up, qint64(p[size_t(WeekBook::Sheet::Health)]) + p[size_t(WeekBook::Sheet::Exercise)]);
            down = std::min<qint64>(down, p[size_t(WeekBook::Sheet::Indulgence)]);
        }
        const auto average = qint64(std::lround(bar.average));
        m_scoreLow = std::min({m_scoreLow, down, average});
        m_scoreHigh = std::max({m_scoreHigh, up, average});
        m_totalLow = std::min<qint64>(m_totalLow, bar.runningTotal);
        m_totalHigh = std::max<qint64>(m_totalHigh, bar.runningTotal);
    }
}

void ChartLayout::placeColumns(QDate from, QDate to)
{
    QDate first = from;
    QDate last = to;
    for (const Bar &bar : std::as_const(m_bars)) {
        if (!bar.dated) {
            ++m_undated;
            continue;
        }
        first = first.isNull() ? bar.monday : std::min(first, bar.monday);
        last = last.isNull() ? bar.monday : std::max(last, bar.monday);
    }
    m_from = first;
    // One empty column between the weeks from before the archive and the time axis.
    m_firstDated = m_undated > 0 && first.isValid() ? m_undated + 1 : m_undated;
    m_columnCount = m_firstDated + (first.isValid() ? int(first.daysTo(last) / DaysPerWeek) + 1 : 0);

    m_places.resize(m_bars.size());
    m_filled = QList<bool>(m_columnCount, false);
    int undated = 0;
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const Bar &bar = m_bars.at(i);
        m_places[i].column = bar.dated ? m_firstDated + int(m_from.daysTo(bar.monday) / DaysPerWeek) : undated++;
        m_filled[m_places[i].column] = true;
    }
    m_hasGaps = std::find(m_filled.cbegin() + m_firstDated, m_filled.cend(), false) != m_filled.cend();
    m_hasScoresOnly = std::any_of(m_bars.cbegin(), m_bars.cend(), [](const Bar &bar) { return !bar.points; });
    m_byColumn.resize(m_bars.size());
    std::iota(m_byColumn.begin(), m_byColumn.end(), 0);
    std::stable_sort(m_byColumn.begin(), m_byColumn.end(),
                     [this](int a, int b) { return m_places.at(a).column < m_places.at(b).column; });
    // Two Calculates in one week share its column, in the order they were made.
    for (qsizetype i = 0; i < m_byColumn.size();) {
        qsizetype end = i + 1;
        while (end < m_byColumn.size() && column(m_byColumn.at(end)) == column(m_byColumn.at(i)))
            ++end;
        for (qsizetype k = i; k < end; ++k) {
            m_places[m_byColumn.at(k)].share = int(k - i);
            m_places[m_byColumn.at(k)].shares = int(end - i);
        }
        i = end;
    }
}

bool ChartLayout::isGap(int column) const
{
    return column >= m_firstDated && column < m_columnCount && !m_filled.at(column);
}

QDate ChartLayout::mondayOf(int column) const
{
    return m_from.isValid() ? m_from.addDays(qint64(DaysPerWeek) * (column - m_firstDated)) : QDate();
}

void ChartLayout::place(QSize size, const QFontMetrics &metrics, const QStringList &legend)
{
    const int line = metrics.height();
    placeLegend(size, metrics, legend);
    const int legendBottom = m_legend.isEmpty() ? 0 : m_legend.last().bottom() + 1;
    const int top = legendBottom + line / 2 + Padding;
    const int band = line + 2 * Padding;
    const int bottom = std::max(top + 2 * line, size.height() - band - 1);
    const int totalBottom = top + int((bottom - top - line) * TotalShare);
    const int scoreTop = std::min(bottom - 1, totalBottom + line);
    // A label a line and a half high at most for each step.
    const auto ticksFor = [line](int height) { return std::max(1, 2 * height / (3 * line)); };
    m_totals = Scale::spanning(m_totalLow, m_totalHigh, top, totalBottom, ticksFor(totalBottom - top));
    m_scores = Scale::spanning(m_scoreLow, m_scoreHigh, scoreTop, bottom, ticksFor(bottom - scoreTop));

    int labels = 0;
    for (const Scale *s : {&m_totals, &m_scores}) {
        for (const QString &label : s->labels())
            labels = std::max(labels, metrics.horizontalAdvance(label));
    }
    // Room on the right for half a label under the last week.
    measureLabels(metrics);
    const int right = std::max(2 * Padding, std::max(m_weekLabelWidth, m_monthLabelWidth) / 2 + Padding);
    m_plot = QRect(QPoint(labels + 2 * Padding, top), QPoint(std::max(labels + 2 * Padding, size.width() - right), bottom));
    // The labels under the axis may reach into the margins beside it.
    m_timeBand = QRect(0, bottom + 1, size.width(), band);
    m_columnWidth = std::clamp(m_plot.width() / std::max(1, m_columnCount), MinColumnWidth, MaxColumnWidth);
    chooseLabelStep(2 * metrics.averageCharWidth());
}

// Entries side by side, a sample before each text, in as many rows as the width asks.
void ChartLayout::placeLegend(QSize size, const QFontMetrics &metrics, const QStringList &legend)
{
    m_legend.clear();
    const int line = metrics.height();
    const int sample = 2 * line;
    int x = 2 * Padding;
    int y = Padding;
    for (const QString &text : legend) {
        const int width = sample + Padding + metrics.horizontalAdvance(text);
        if (x > 2 * Padding && x + width > size.width() - 2 * Padding) {
            x = 2 * Padding;
            y += line + Padding;
        }
        m_legend << QRect(x, y, width, line);
        x += width + line;
    }
}

// The widest label of a week ("28 Sept") and of a month or year ("2026", "Sept"), in the font.
void ChartLayout::measureLabels(const QFontMetrics &metrics)
{
    const QLocale locale;
    m_weekLabelWidth = 0;
    m_monthLabelWidth = metrics.horizontalAdvance(yearText(QDate(2000, 1, 1)));
    for (int month = 1; month <= 12; ++month) {
        m_weekLabelWidth = std::max(
            m_weekLabelWidth, metrics.horizontalAdvance(locale.toString(QDate(2000, month, 28), QStringLiteral("d MMM"))));
        m_monthLabelWidth = std::max(
            m_monthLabelWidth, metrics.horizontalAdvance(locale.toString(QDate(2000, month, 1), QStringLiteral("MMM"))));
    }
}

// The finest step whose labels keep apart by two characters at least.
void ChartLayout::chooseLabelStep(int room)
{
    const int weekWidth = m_weekLabelWidth;
    const int monthWidth = m_monthLabelWidth;
    struct Candidate
    {
        LabelStep step;
        int columns; // the fewest columns between two labels
        int width;
    };
    const Candidate candidates[] = {
        {{LabelUnit::Weeks, 1}, 1, weekWidth},
        {{LabelUnit::Weeks, 2}, 2, weekWidth},
        {{LabelUnit::Months, 1}, 4, monthWidth},
        {{LabelUnit::Months, 3}, 13, monthWidth},
        {{LabelUnit::Months, 6}, 26, monthWidth},
        {{LabelUnit::Years, 1}, WeeksPerYear, monthWidth},
        {{LabelUnit::Years, 2}, 2 * WeeksPerYear, monthWidth},
        {{LabelUnit::Years, 5}, 5 * WeeksPerYear, monthWidth},
        {{LabelUnit::Years, 10}, 10 * WeeksPerYear, monthWidth},
        {{LabelUnit::Years, 50}, 50 * WeeksPerYear, monthWidth},
    };
    for (const Candidate &c : candidates) {
        m_labelStep = c.step;
        m_labelWidth = c.width;
        if (c.columns * m_columnWidth >= c.width + room)
            break;
    }
}

int ChartLayout::xOfDate(QDate date) const
{
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    const int column = m_firstDated + int(m_from.daysTo(monday) / DaysPerWeek);
    return column * m_columnWidth + m_columnWidth * (date.dayOfWeek() - 1) / DaysPerWeek;
}

QList<ChartLayout::TimeLabel> ChartLayout::timeLabels(int firstColumn, int lastColumn) const
{
    QList<TimeLabel> labels;
    if (m_columnCount == 0)
        return labels;
    const int around = m_labelWidth / m_columnWidth + 1;
    firstColumn = std::max(0, firstColumn - around);
    lastColumn = std::min(m_columnCount - 1, lastColumn + around);
    if (m_undated > 0 && firstColumn < m_undated)
        labels << TimeLabel{m_undated * m_columnWidth / 2, QCoreApplication::translate("ChartLayout", "Undated")};
    firstColumn = std::max(firstColumn, m_firstDated);
    if (!m_from.isValid() || firstColumn > lastColumn)
        return labels;
    const QLocale locale;
    const QDate firstDay = mondayOf(firstColumn);
    const QDate lastDay = mondayOf(lastColumn).addDays(DaysPerWeek - 1);
    const int step = m_labelStep.count;
    switch (m_labelStep.unit) {
    case LabelUnit::Weeks: {
        // Counted from a fixed Monday, so that scrolling never moves which weeks are labelled.
        const QDate epoch(1970, 1, 5);
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QDate monday = mondayOf(column);
            if ((epoch.daysTo(monday) / DaysPerWeek) % step == 0)
                labels << TimeLabel{column * m_columnWidth + m_columnWidth / 2,
                                    locale.toString(monday, QStringLiteral("d MMM"))};
        }
        break;
    }
    case LabelUnit::Months: {
        QDate month(firstDay.year(), firstDay.month(), 1);
        if (month < firstDay)
            month = month.addMonths(1);
        for (; month <= lastDay; month = month.addMonths(1)) {
            if ((month.month() - 1) % step == 0)
                labels << TimeLabel{xOfDate(month), month.month() == 1
                                                        ? yearText(month)
                                                        : locale.toString(month, QStringLiteral("MMM"))};
        }
        break;
    }
    case LabelUnit::Years: {
        int year = firstDay.year();
        if (QDate(year, 1, 1) < firstDay)
            ++year;
        for (; QDate(year, 1, 1) <= lastDay; ++year) {
            if (year % step == 0)
                labels << TimeLabel{xOfDate(QDate(year, 1, 1)), yearText(QDate(year, 1, 1))};
        }
        break;
    }
    }
    return labels;
}

QRect ChartLayout::columnRect(int column) const
{
    return QRect(column * m_columnWidth, m_plot.top(), m_columnWidth, m_plot.height());
}

namespace {

// The pixel rows of a part of a bar from one value to a higher one, on one side of zero: a part
// above zero ends a row above the zero line, one below it starts a row under it.
QRect rows(int left, int width, const ChartLayout::Scale &s, qint64 from, qint64 to)
{
    if (from >= to)
        return QRect();
    const bool above = from >= 0;
    const int top = s.y(double(to)) + (above ? 0 : 1);
    const int bottom = s.y(double(from)) - (above ? 1 : 0);
    return bottom >= top ? QRect(left, top, width, bottom - top + 1) : QRect();
}

} // namespace

ChartLayout::BarParts ChartLayout::barParts(int bar) const
{
    const Place &place = m_places.at(bar);
    int width = m_columnWidth > 4 ? m_columnWidth - std::max(1, m_columnWidth / 5) : m_columnWidth;
    int left = place.column * m_columnWidth + (m_columnWidth - width) / 2;
    if (place.shares > 1) {
        const int share = std::max(1, width / place.shares);
        left += place.share * share;
        width = share;
    }
    const Bar &b = m_bars.at(bar);
    BarParts parts;
    parts.scoreY = m_scores.y(b.score);
    if (b.points) {
        const qint64 health = std::max(0, (*b.points)[size_t(WeekBook::Sheet::Health)]);
        const qint64 exercise = std::max(0, (*b.points)[size_t(WeekBook::Sheet::Exercise)]);
        const qint64 indulgence = std::min(0, (*b.points)[size_t(WeekBook::Sheet::Indulgence)]);
        parts.health = rows(left, width, m_scores, 0, health);
        parts.exercise = rows(left, width, m_scores, health, health + exercise);
        parts.indulgence = rows(left, width, m_scores, indulgence, 0);
    } else {
        parts.scoreOnly = rows(left, width, m_scores, std::min(0, b.score), std::max(0, b.score));
    }
    return parts;
}

QRect ChartLayout::barRect(int bar) const
{
    const BarParts parts = barParts(bar);
    QRect r = parts.health | parts.exercise | parts.indulgence | parts.scoreOnly;
    if (r.isEmpty()) {
        // A week of no points still has a place to point at and to show the focus on: the zero line.
        const int x = barCenter(bar);
        const int width = std::max(1, m_columnWidth > 4 ? m_columnWidth - std::max(1, m_columnWidth / 5) : m_columnWidth);
        r = QRect(x - width / 2, m_scores.y(0) - 1, width, 3);
    }
    return r;
}

int ChartLayout::barCenter(int bar) const
{
    const BarParts parts = barParts(bar);
    const QRect r = parts.health | parts.exercise | parts.indulgence | parts.scoreOnly;
    if (!r.isEmpty())
        return r.left() + r.width() / 2;
    return m_places.at(bar).column * m_columnWidth + m_columnWidth / 2;
}

QList<int> ChartLayout::barsIn(int firstColumn, int lastColumn) const
{
    auto it = std::lower_bound(m_byColumn.cbegin(), m_byColumn.cend(), firstColumn,
                               [this](int bar, int c) { return column(bar) < c; });
    if (it != m_byColumn.cbegin())
        --it;
    QList<int> found;
    for (; it != m_byColumn.cend(); ++it) {
        found << *it;
        if (column(*it) > lastColumn)
            break;
    }
    return found;
}

int ChartLayout::barAt(int x) const
{
    if (x < 0 || m_columnWidth <= 0)
        return -1;
    const int c = x / m_columnWidth;
    for (int bar : barsIn(c, c)) {
        const QRect r = barRect(bar);
        if (column(bar) == c && (m_places.at(bar).shares == 1 || (x >= r.left() && x <= r.right())))
            return bar;
    }
    return -1;
}
