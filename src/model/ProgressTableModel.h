#pragma once

#include "model/WeekProgress.h"

#include <QAbstractTableModel>
#include <QDate>

#include <array>
#include <optional>

// The weeks' scores as a table beside the chart, for reading and copying: the week, its score and
// the running total after it, oldest first. Weeks from before the archive have no date.
class ProgressTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Range { Last12Weeks, LastYear, Everything };
    Q_ENUM(Range)
    enum Column { WeekColumn, ScoreColumn, RunningTotalColumn, ColumnCount };

    explicit ProgressTableModel(QObject *parent = nullptr);

    // The weeks as the archive gives them, and the running total the last of them leads to.
    void setWeeks(const QList<WeekProgress::ScorePoint> &points, qint32 runningTotal, QDate today);
    Range range() const { return m_range; }
    void setRange(Range range);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The calendar weeks an average is taken over.
    static constexpr int AverageWeeks = 4;

    // One shown week, as the chart draws it.
    struct Week
    {
        // Whole, for a screen reader and a hint: "Week of 14 to 20 December 2026, calculated ...".
        QString spoken;
        QDate monday; // the calendar week of its Calculate; null for an undated week
        qint32 score = 0;
        // Each sheet's points, indexed by WeekBook::Sheet, when its marks are known.
        std::optional<std::array<qint32, 3>> points;
        qint32 runningTotal = 0;
        // The mean score of the weeks calculated in the AverageWeeks calendar weeks up to this one
        // (for undated weeks: of this and the undated weeks before it, as many).
        double average = 0;
        bool dated = true;
    };
    QList<Week> shownWeeks() const;
    // The first and last calendar week of the range shown, by their Mondays: the chart's time axis
    // runs over them, so that weeks without a Calculate at either end show too. Null when no
    // dated week is shown.
    QDate shownFrom() const;
    QDate shownTo() const;

private:
    struct Row
    {
        WeekProgress::ScorePoint point;
        int undatedNumber = 0;
        qint32 runningTotal = 0;
        double average = 0;
    };
    Week weekOf(const Row &row) const;
    // The Monday of the first week of the last 12 weeks or the last year.
    QDate rangeStart() const;
    void choose();

    QList<Row> m_all;
    QList<Row> m_shown;
    Range m_range = Range::Last12Weeks;
    QDate m_today;
};
