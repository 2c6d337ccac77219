#pragma once

#include "model/ArchivedWeek.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// Every week Calculate was pressed for, oldest first, as "weeks.csv" keeps them, and how they
// stand to the weekly totals.
//
// The weekly totals and the archive agree by position: with K kept weeks in the archive and L
// entries in the totals, the last K entries are the kept weeks in their order, and the L - K
// entries before them are undated weeks from before the archive. Calculate appends a total and
// a kept week together; deleting a total marks its week removed, which leaves the positions
// of all others as they were. Only a change made to "cfig.vtz" outside the program can break the
// rule, and agreeWith() mends it when the two are first seen together.
class WeekArchive : public QObject
{
    Q_OBJECT

public:
    // The size up to which weeks keep their items, as sizeBound() counts it: past it a new week is
    // kept without them (date, time, score and status), so that the file stays within its bound
    // with room for more than 280,000 such weeks. A user who marks 30 items a week for 50 years
    // needs about a fifth of it.
    static constexpr qint64 MaxSizeWithItems = 48 * 1024 * 1024;

    explicit WeekArchive(QObject *parent = nullptr);

    const QList<ArchivedWeek> &weeks() const { return m_weeks; }
    int count() const { return int(m_weeks.size()); }
    const ArchivedWeek &at(int index) const { return m_weeks.at(index); }
    // The most bytes the weeks' lines can take in the file.
    qint64 sizeBound() const { return m_size; }

    // The weeks as the file held them. What comes later is this session's: only that can be
    // taken back by takeLastAppended().
    void setWeeks(const QList<ArchivedWeek> &weeks);

    enum class Appended {
        Whole,
        WithoutItems, // the archive was full: only its date, time, score and status are kept
    };
    // A week just calculated. A kept week must come with its entry at the end of the totals.
    Appended append(const ArchivedWeek &week);
    // Takes back the last week when this session appended it (undoing its Calculate, whose total
    // is taken off the end of the totals too); nothing for a week the file already held.
    std::optional<ArchivedWeek> takeLastAppended();

    int keptCount() const;
    // Entries at the start of a list of totalsCount entries that have no week in the archive.
    int undatedCount(int totalsCount) const;
    // The week that entry `row` of a list of totalsCount entries stands for, or -1 for an undated one.
    int weekOfTotal(int row, int totalsCount) const;
    // The user is deleting entry `row` of the totals, which holds totalsCount entries before the
    // deletion: its week, if it has one, is marked removed. Returns that week's index, or -1.
    int removeTotal(int row, int totalsCount);
    // Undoes removeTotal() for a week whose entry is put back where it was. False when the week
    // was not removed.
    bool restoreTotal(int index);

    // Makes the archive agree with totals that "cfig.vtz" holds, which may have been edited while
    // the program was not running. More entries than kept weeks: the first ones are undated, and
    // nothing changes. Fewer: the kept weeks whose entries are gone are marked removed. Walking back
    // from the last, an entry that does not read as its week's score, while the week before
    // reads as it, shows where an entry was taken out; other missing entries are taken as the
    // oldest. Returns the indices of the weeks marked removed, ascending.
    QList<int> agreeWith(const QStringList &totals);

signals:
    void changed();

private:
    QList<int> keptIndices() const;

    QList<ArchivedWeek> m_weeks;
    qint64 m_size = 0;
    int m_firstAppended = 0;
};
