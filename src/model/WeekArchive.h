#pragma once

#include "model/ArchivedWeek.h"

#include <QList>
#include <QStringList>

#include <optional>

// Every week Calculate was pressed for, oldest first, as "weeks.csv" keeps them, and which weekly
// total stands for which kept week.
//
// A total and its week are known by the week's score, in order: both lists are oldest first, so
// the pairing is the longest run of totals that read as the kept weeks' scores, in the same order
// (see ScoreAlignment), never a count from the end. Totals before the first paired one are undated
// weeks from before the archive. Between two pairs, as many totals as kept weeks are those weeks'
// totals edited into other numbers. Calculate appends a total and a kept week together; deleting a
// total marks its own week removed, and nothing else: a week whose total cannot be told from
// another's (a total with the same number has no week) is left as it is. Only a change made to
// "cfig.vtz" or "weeks.csv" outside the program can break the pairing, and agreeWith() tells what
// it cannot pair.
class WeekArchive
{
public:
    // The size up to which weeks keep their items, as sizeBound() counts it: past it a new week is
    // kept without them (date, time, score and status), so that the file stays within its bound
    // with room for more than 280,000 such weeks. A user who marks 30 items a week for 50 years
    // needs about a fifth of it.
    static constexpr qint64 MaxSizeWithItems = 48 * 1024 * 1024;

    const QList<ArchivedWeek> &weeks() const { return m_weeks; }
    int count() const { return int(m_weeks.size()); }
    const ArchivedWeek &at(int index) const { return m_weeks.at(index); }
    // The most bytes the weeks' lines can take in the file.
    qint64 sizeBound() const { return m_size; }

    // The weeks as the file held them, paired with no total until agreeWith(). What comes later is
    // this session's: only that can be taken back by takeLastAppended().
    void setWeeks(const QList<ArchivedWeek> &weeks);

    // What agreeWith() found beside the pairs, each list ascending.
    struct Agreement
    {
        // Kept weeks whose score no total holds any more, and whose totals therefore went: they
        // now count as removed.
        QList<int> removed;
        // Kept weeks with no total that can be told to be their own.
        QList<int> weeksWithoutTotal;
        // Totals after the undated ones that stand for no week of the archive, by row.
        QList<int> totalsWithoutWeek;

        bool isAgreed() const { return weeksWithoutTotal.isEmpty() && totalsWithoutWeek.isEmpty(); }
        bool operator==(const Agreement &) const = default;
    };
    // Pairs the kept weeks with the weekly totals that "cfig.vtz" holds, which may have been edited
    // while the program was not running. A kept week whose total is certainly gone (in a stretch
    // between pairs without totals, its score that of no total at all) counts as removed from then
    // on; nothing else changes a week.
    Agreement agreeWith(const QStringList &totals);

    // A week just calculated; when the archive is full, only its date, time, score and status are
    // kept. A kept week must come with its entry at the end of the totals.
    void append(const ArchivedWeek &week);
    // Takes back the last week when this session appended it (undoing its Calculate, whose total
    // is taken off the end of the totals too); nothing for a week the file already held.
    std::optional<ArchivedWeek> takeLastAppended();

    int keptCount() const;
    // The calls below take the number of weekly totals, which must be that of the totals the
    // archive agreed with and followed since; for any other the archive places nothing.
    //
    // Entries at the start of the totals that have no week in the archive.
    int undatedCount(int totalsCount) const;
    // The week that entry `row` stands for, or -1 for none.
    int weekOfTotal(int row, int totalsCount) const;
    // The user is deleting entry `row` of the totals, which holds totalsCount entries before the
    // deletion. Returns the entry's week, or -1; that week is marked removed unless the entry
    // cannot be told from another's.
    int removeTotal(int row, int totalsCount);
    // Undoes removeTotal() for the entry put back at row, whose week it returned. True when that
    // week was marked removed and is kept again.
    bool restoreTotal(int row, int index);

    // Whether this session changed a week since the archive was read and agreed with the totals:
    // only then does its file need writing.
    bool isChanged() const;

private:
    // What a weekly total stands for.
    struct Entry
    {
        int week = -1;
        // False when another total with its number, or another week with its score, has no
        // pair: then it cannot be told which of them is this week's.
        bool certain = true;
    };

    QList<int> keptIndices() const;
    bool placesTotals(int totalsCount) const { return totalsCount == m_entries.size(); }

    QList<ArchivedWeek> m_weeks;
    qint64 m_size = 0;
    QList<Entry> m_entries;
    // Each week's status as read and agreed; the weeks after them are this session's.
    QList<ArchivedWeek::Status> m_agreed;
};
