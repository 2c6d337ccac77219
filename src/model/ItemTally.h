#pragma once

#include "model/WeekProgress.h"

#include <QHash>

// Each item's figures, as WeekProgress::items() gives them, counted in slices of bounded work so
// that a window can count decades of weeks between two keys: each step() reads at most a budget
// of weeks and items, then returns. The weeks are read once: the calendar weeks for the figures,
// the others (calculated again, or undated) for their names; each name is looked up by its exact
// text, and only the distinct names are sorted. The count reads its own copy of the list, which
// shares the archive's data until the archive changes.
class ItemTally
{
public:
    // A few milliseconds of work on a desktop of today (bench/items.sh): weeks looked at plus items read.
    static constexpr int SliceBudget = 1 << 17;

    ItemTally(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed = {});

    // Reads on for at most budget units, weeks looked at plus items read; true once all is counted.
    bool step(int budget = SliceBudget);
    bool isDone() const { return m_phase == Phase::Done; }
    qint64 unitsRead() const { return m_read; }

    // Once done: every item, by sheet and name, and the calendar weeks (WeekProgress::calendarWeeks).
    const QList<WeekProgress::ItemProgress> &items() const { return m_items; }
    const QList<std::pair<QDate, int>> &calendar() const { return m_calendar; }
    const QList<ArchivedWeek> &weeks() const { return m_weeks; }
    QDate today() const { return m_today; }

private:
    enum class Phase { Calendar, Marks, OtherNames, Done };

    struct Count
    {
        WeekBook::Sheet sheet = WeekBook::Sheet::Health;
        QString name;
        std::array<int, 3> days{}; // in the last 4, 12 and 52 weeks
        int run = 0;
        int longest = 0;
        int current = 0;
        QDate lastMarked; // the Monday of the last week with a mark
        // The week being read, whose days are gathered from every row of the name.
        int pendingWeek = -1;
        ArchivedWeek::Days pendingDays = 0;
    };

    void readCalendar(qint64 end);
    void readMarks(qint64 end);
    void readOtherNames(qint64 end);
    // Reads the week's items from the cursor on, until end; true when the week is read to its end.
    template<typename Visit> bool readItems(const ArchivedWeek &week, qint64 end, Visit visit);
    // Moves the cursor to the next week, unless the budget is spent.
    bool nextWeek(qint64 end);
    void addWeek(Count &count, QDate monday) const;
    int countOf(WeekBook::Sheet sheet, const QString &name);
    void finish();

    const QList<ArchivedWeek> m_weeks;
    const QDate m_today;
    Phase m_phase = Phase::Calendar;
    qint64 m_read = 0;
    // The cursor: a week (of the archive or of the calendar), a sheet and an item in it.
    int m_week = 0;
    int m_sheet = 0;
    int m_item = 0;

    QMap<QDate, int> m_latest;
    QList<std::pair<QDate, int>> m_calendar;
    QList<bool> m_inCalendar;
    QDate m_last; // the Monday the windows and the current run end with
    std::array<QHash<QString, int>, 3> m_byName;
    QList<Count> m_counts;
    QList<int> m_touched; // the counts the week being read has marks for
    QList<WeekProgress::ItemProgress> m_items;
};
