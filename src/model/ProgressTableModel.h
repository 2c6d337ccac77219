#pragma once

#include "model/WeekProgress.h"

#include <QAbstractTableModel>
#include <QDate>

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

    // One shown week, as the chart draws it.
    struct Week
    {
        QString label; // short: "14 Dec 26", or "Undated 3"
        QString spoken; // whole, for a screen reader and a hint
        qint32 score = 0;
        qint32 runningTotal = 0;
        bool dated = true;
    };
    QList<Week> shownWeeks() const;

private:
    struct Row
    {
        WeekProgress::ScorePoint point;
        int undatedNumber = 0;
        qint32 runningTotal = 0;
    };
    Week weekOf(const Row &row) const;
    void choose();

    QList<Row> m_all;
    QList<Row> m_shown;
    Range m_range = Range::Last12Weeks;
    QDate m_today;
};
