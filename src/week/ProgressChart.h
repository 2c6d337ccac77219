#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// The weeks' scores as bars, oldest on the left, with the running total after each week as a line
// over them. Drawn in the palette's colours, with patterns that tell the kinds apart without colour:
// a score below zero is hatched, an undated week (a total from before the archive) is drawn as an
// outline, and the running total is a dashed line with a square on each week. The keyboard moves
// from bar to bar; each bar tells its week and score on hover and to a screen reader.
class ProgressChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        QString label; // short, under the bar: "14 Dec" or "#3"
        QString spoken; // whole: "Week of 14 December 2026: score 000120, running total 001450"
        qint32 score = 0;
        qint32 runningTotal = 0;
        bool dated = true;
    };

    explicit ProgressChart(QWidget *parent = nullptr);

    QList<Bar> bars() const { return m_bars; }
    void setBars(const QList<Bar> &bars);
    // The bar the keyboard is on, or -1.
    int currentBar() const { return m_current; }
    void setCurrentBar(int bar);
    // Where a bar is drawn, in the widget's coordinates; empty when it is not drawn.
    QRect barRect(int bar) const;
    int barAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentBarChanged(int bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Scale
    {
        QRect plot;
        qint64 low = 0;
        qint64 high = 1;
        int y(qint64 value) const;
    };
    Scale scale() const;
    int sideMargin() const;
    void drawAxis(QPainter &p, const Scale &s) const;
    void drawBars(QPainter &p, const Scale &s) const;
    void drawRunningTotal(QPainter &p, const Scale &s) const;
    void drawLabels(QPainter &p, const Scale &s) const;

    QList<Bar> m_bars;
    int m_current = -1;
};
