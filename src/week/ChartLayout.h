#pragma once

#include "model/ProgressTableModel.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>

class QFontMetrics;

// Where the chart of the weeks draws what. The weeks stand on a time axis, one column a calendar
// week, so that weeks without a Calculate show as empty columns; weeks from before the archive
// come first, in columns of their own. Above the weeks' points runs the running total, in a panel
// of its own with its own zero. Worked out in two steps: the columns and the value ranges once per
// change of the weeks, the pixels once per change of size or font; a frame only looks things up.
// Horizontal places are in content coordinates, 0 at the left of the first column; the chart
// scrolls them into its plot.
class ChartLayout
{
public:
    using Bar = ProgressTableModel::Week;

    // A bar's columns are at least this wide, at most that: a longer range scrolls.
    static constexpr int MinColumnWidth = 3;
    static constexpr int MaxColumnWidth = 80;

    // The vertical scale of a panel: its value range, widened to whole steps, and its pixels.
    struct Scale
    {
        qint64 low = 0;
        qint64 high = 1;
        qint64 step = 1;
        int top = 0;
        int bottom = 0;

        // A scale over [low, high] from the pixel row bottom up to top, in at most maxSteps steps
        // of 1, 2 or 5 times a power of ten, its ends on whole steps: an axis in round numbers.
        static Scale spanning(qint64 low, qint64 high, int top, int bottom, int maxSteps);
        int y(double value) const;
        QList<qint64> ticks() const;
        // The ticks' labels: plain numbers.
        QStringList labels() const;
    };

    // A label under the time axis, centred on x.
    struct TimeLabel
    {
        int x = 0;
        QString text;
        bool operator==(const TimeLabel &) const = default;
    };

    // The parts of one week's bar: the healthy food's and the exercises' points up from zero, the
    // indulgences' down from it; a bar whose marks are not known is its score alone.
    struct BarParts
    {
        QRect health;
        QRect exercise;
        QRect indulgence;
        QRect scoreOnly;
        int scoreY = 0; // where the week's score stands
    };

    ChartLayout() = default;
    // The weeks and the first and last calendar week of the axis (by their Mondays; null when no
    // dated week is shown, else taken wider where a week lies outside).
    ChartLayout(const QList<Bar> &bars, QDate from, QDate to);

    // Pixels for a chart of the given size and font, with the legend's entries laid out in rows.
    void place(QSize size, const QFontMetrics &metrics, const QStringList &legend);

    const QList<Bar> &bars() const { return m_bars; }
    int barCount() const { return int(m_bars.size()); }
    int columnCount() const { return m_columnCount; }
    int column(int bar) const { return m_places.at(bar).column; }
    int columnWidth() const { return m_columnWidth; }
    int contentWidth() const { return m_columnCount * m_columnWidth; }
    // The columns of weeks before the archive, and the first column of the time axis.
    int undatedCount() const { return m_undated; }
    int firstDatedColumn() const { return m_firstDated; }
    // Whether a column of the time axis has no week: a week without a Calculate.
    bool isGap(int column) const;
    bool hasGaps() const { return m_hasGaps; }
    // Whether some week is drawn as its score alone, its marks not known.
    bool hasScoresOnly() const { return m_hasScoresOnly; }
    // The Monday of a column of the time axis.
    QDate mondayOf(int column) const;

    // Where the two panels and the time axis's labels are, in the chart's own pixels; the plot's x
    // range, and the band of labels under it, scroll.
    QRect plot() const { return m_plot; }
    const Scale &scoreScale() const { return m_scores; }
    const Scale &totalScale() const { return m_totals; }
    QRect timeBand() const { return m_timeBand; }
    // The legend's entries, each the box of its sample and text.
    const QList<QRect> &legendBoxes() const { return m_legend; }

    // A bar's column, its bar and its parts, in content coordinates.
    QRect columnRect(int column) const;
    QRect barRect(int bar) const;
    BarParts barParts(int bar) const;
    int barCenter(int bar) const;
    // The bars whose columns lie within [firstColumn, lastColumn], and the nearest on either side
    // (the lines into the range start from them), as indices in column order: a frame draws these.
    QList<int> barsIn(int firstColumn, int lastColumn) const;
    // The bar at a content x, or -1.
    int barAt(int x) const;
    // The time axis's labels at regular steps (weeks, months or years, as the column width gives
    // room), those that fall within [firstColumn, lastColumn] and a label's width around them.
    QList<TimeLabel> timeLabels(int firstColumn, int lastColumn) const;

private:
    enum class LabelUnit { Weeks, Months, Years };
    struct LabelStep
    {
        LabelUnit unit = LabelUnit::Years;
        int count = 1;
    };
    void placeColumns(QDate from, QDate to);
    void placeLegend(QSize size, const QFontMetrics &metrics, const QStringList &legend);
    void measureLabels(const QFontMetrics &metrics);
    void chooseLabelStep(int room);
    int xOfDate(QDate date) const;

    // A bar's column, and its share of it when two Calculates fell in one week.
    struct Place
    {
        int column = 0;
        int share = 0;
        int shares = 1;
    };

    QList<Bar> m_bars;
    QList<Place> m_places;
    QList<int> m_byColumn; // the bars' indices sorted by column
    QList<bool> m_filled;  // for each column, whether a week stands in it
    int m_columnCount = 0;
    bool m_hasGaps = false;
    bool m_hasScoresOnly = false;
    int m_undated = 0;
    int m_firstDated = 0;
    QDate m_from;
    qint64 m_scoreLow = 0;
    qint64 m_scoreHigh = 0;
    qint64 m_totalLow = 0;
    qint64 m_totalHigh = 0;

    int m_columnWidth = MinColumnWidth;
    QRect m_plot;
    Scale m_scores;
    Scale m_totals;
    QRect m_timeBand;
    QList<QRect> m_legend;
    LabelStep m_labelStep;
    int m_labelWidth = 0;
    int m_weekLabelWidth = 0;
    int m_monthLabelWidth = 0;
};
