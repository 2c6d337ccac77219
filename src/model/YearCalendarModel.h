#pragma once

#include "model/WeekProgress.h"

#include <QAbstractTableModel>

// A year at a glance for one item or one whole sheet: a cell a day, the weeks in columns from the
// one of 1 January to the one of 31 December, Monday to Sunday from the top row down. Cells of the
// first and last columns outside the year are empty and disabled. Each day tells whether it was
// marked, to a screen reader too: "Salmon, Tuesday 3 March 2026, marked".
class YearCalendarModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class DayState {
        ToCome, // after today
        NotCalculated, // its week has no Calculate
        NotMarked,
        Marked,
    };
    Q_ENUM(DayState)

    // A day's DayState, as an int; none outside the year.
    static constexpr int StateRole = Qt::UserRole;
    // How much was marked, from 0 to Levels: for one item Levels when marked, for a sheet its
    // share of the most items marked on a day of the year.
    static constexpr int LevelRole = Qt::UserRole + 1;
    static constexpr int Levels = 4;

    explicit YearCalendarModel(QObject *parent = nullptr);

    // The weeks with their calendar weeks (WeekProgress::calendarWeeks), and today, after which
    // the days are to come.
    void setWeeks(const QList<ArchivedWeek> &weeks, const QList<std::pair<QDate, int>> &calendar, QDate today);
    // One item of a sheet by its exact name, or without one all the sheet's items.
    void setSubject(WeekBook::Sheet sheet, const std::optional<QString> &item);
    void setYear(int year);
    int year() const { return m_year; }
    WeekBook::Sheet sheet() const { return m_sheet; }
    std::optional<QString> item() const { return m_item; }
    // The item's name, or the sheet's.
    QString subjectName() const;

    // The day of a cell, null outside the year; the cell of a day, invalid outside the year.
    QDate dateAt(const QModelIndex &index) const;
    QModelIndex indexOf(QDate date) const;
    // The year told in a line: "Salmon: marked on 47 days of 2026".
    QString summary() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void recount();
    DayState stateOf(QDate date) const;
    QString dayText(QDate date) const;
    QDate firstMonday() const;

    QList<ArchivedWeek> m_weeks;
    QList<std::pair<QDate, int>> m_calendar;
    QDate m_today;
    WeekBook::Sheet m_sheet = WeekBook::Sheet::Health;
    std::optional<QString> m_item;
    int m_year;
    QList<WeekProgress::DayMarks> m_days; // from 1 January
    int m_most = 0; // the most items marked on a day of the year
};
