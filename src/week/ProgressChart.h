#pragma once

#include "week/ChartLayout.h"

#include <QAbstractScrollArea>
#include <QList>

// The weeks on a time axis: each week's bar split into its sheets' points (healthy food and
// exercises up, indulgences down) with a mark at its score and a line of the average of four
// weeks; above them, in a panel with its own zero, the running total as a dashed line. A week
// without a Calculate is an empty, shaded column; a week whose marks are not known (one from
// before the archive, or kept without its items) is an outlined bar of its score. A legend names
// each of these. The keyboard moves from week to week and the chart scrolls to follow; each week
// is a child a screen reader is taken to and reads, and a hover shows the same text.
//
// Drawn from the widget's palette, light or dark. A frame draws only the columns in view: the
// columns and scales are worked out when the weeks change, the pixels when the size does.
class ProgressChart : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using Bar = ChartLayout::Bar;

    explicit ProgressChart(QWidget *parent = nullptr);
    ~ProgressChart() override;

    const QList<Bar> &bars() const { return m_layout.bars(); }
    // The weeks and the calendar weeks the time axis runs over (by their Mondays; null for just
    // the weeks' own).
    void setBars(const QList<Bar> &bars, QDate from = QDate(), QDate to = QDate());
    // The bar the keyboard is on, or -1. Setting it scrolls it into view.
    int currentBar() const { return m_current; }
    void setCurrentBar(int bar);
    // Where a bar is drawn, in the viewport's coordinates; empty when it is out of view.
    QRect barRect(int bar) const;
    int barAt(const QPoint &viewportPoint) const;
    // The legend's entries, as they read.
    QStringList legendTexts() const;
    const ChartLayout &chartLayout() const { return m_layout; }
    // How many times the pixels were worked out: once for each change of the weeks or the size.
    int placings() const { return m_placings; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentBarChanged(int bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    enum class Legend { Health, Exercise, Indulgence, Score, Average, RunningTotal, Gap, ScoreOnly };
    // The entries that the weeks shown need: gaps and scores alone only where there are some.
    QList<Legend> legend() const;
    static QString legendText(Legend entry);
    struct Shades;
    Shades shades() const;
    void place();
    void scrollToBar(int bar);
    void updateBar(int bar);
    void tellFocus();
    // The part of the viewport that scrolls with the weeks.
    QRegion scrolled() const;
    // From content to viewport coordinates, and back.
    int toView(int contentX) const;
    int toContent(int viewX) const;
    // The bars' columns that fall within the viewport's x range.
    std::pair<int, int> columnsIn(int left, int right) const;

    void drawLegend(QPainter &p, const Shades &c) const;
    void drawScaleLabels(QPainter &p, const Shades &c) const;
    void drawGrid(QPainter &p, const Shades &c) const;
    void drawGaps(QPainter &p, const Shades &c, int firstColumn, int lastColumn) const;
    void drawBars(QPainter &p, const Shades &c, const QList<int> &bars) const;
    void drawAverage(QPainter &p, const Shades &c, const QList<int> &bars) const;
    void drawRunningTotal(QPainter &p, const Shades &c, const QList<int> &bars) const;
    void drawTimeLabels(QPainter &p, const Shades &c, int firstColumn, int lastColumn) const;

    ChartLayout m_layout;
    int m_current = -1;
    int m_placings = 0;
};
