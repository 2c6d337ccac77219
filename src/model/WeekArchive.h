#pragma once

#include "model/ArchivedWeek.h"

class ArchiveStore;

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
//
// A new week is added without reading the weeks before it: until they are needed (to pair a
// total, or to be shown), the archive holds only this session's weeks, and reading the stored
// weeks later gives the same pairing as reading them first would have.
class WeekArchive
{
public:
    // Items and stored weeks are read through the store given, when they are needed; without one,
    // every week given is whole.
    explicit WeekArchive(ArchiveStore *store = nullptr);

    // Whether the stored weeks are in, before this session's: only then may totals be paired.
    bool isWhole() const { return m_whole; }
    const QList<ArchivedWeek> &weeks() const { return m_weeks; }
    int count() const { return int(m_weeks.size()); }
    const ArchivedWeek &at(int index) const { return m_weeks.at(index); }

    // The weeks as the files held them, paired with no total until agreeWith(). What comes later is
    // this session's: only that can be taken back by takeLastAppended(). A week without a number
    // gets the one after the week before it.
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
    // The stored weeks, read at last, before this session's weeks, and paired with the totals as
    // they were before this session changed them.
    Agreement readStored(const QList<ArchivedWeek> &stored, const QStringList &totalsBefore);
    // What the last agreeWith() found.
    const Agreement &agreement() const { return m_agreement; }

    // A week just calculated. A kept week must come with its entry at the end of the totals. A
    // week without a number gets the one after the last week's.
    void append(const ArchivedWeek &week);
    // The weeks this session added, oldest first.
    QList<ArchivedWeek> addedWeeks() const { return m_weeks.mid(m_agreed.size()); }
    // The largest number of a week this session added, 0 for none.
    int lastAddedNumber() const;
    // The stored weeks whose status this session changed, ascending.
    QList<int> changedWeeks() const;
    // Reads the items of the weeks whose items are kept in files of their own, at most `weeks` of
    // them, oldest first; true once every week's items are in.
    bool readItems(int weeks);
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

    ArchiveStore *m_store;
    bool m_whole = true;
    QList<ArchivedWeek> m_weeks;
    int m_itemsRead = 0; // the weeks before it have their items in
    QList<Entry> m_entries;
    Agreement m_agreement;
    // Each week's status as read and agreed; the weeks after them are this session's.
    QList<ArchivedWeek::Status> m_agreed;
};
