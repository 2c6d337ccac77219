#include "WeekArchive.h"

#include "model/NumberText.h"

#include <algorithm>

namespace {

using Status = ArchivedWeek::Status;

// Whether a weekly total reads as the week's score; the entry was written as its score text.
bool entryIsScoreOf(const QString &entry, const ArchivedWeek &week)
{
    return NumberText::tryRead(entry) == week.score;
}

} // namespace

WeekArchive::WeekArchive(QObject *parent)
    : QObject(parent)
{
}

void WeekArchive::setWeeks(const QList<ArchivedWeek> &weeks)
{
    m_weeks = weeks;
    m_size = 0;
    for (const ArchivedWeek &week : std::as_const(m_weeks))
        m_size += week.sizeBound();
    m_firstAppended = count();
    emit changed();
}

WeekArchive::Appended WeekArchive::append(const ArchivedWeek &week)
{
    const bool fits = m_size + week.sizeBound() <= MaxSizeWithItems;
    m_weeks.append(fits ? week : week.withoutItems());
    m_size += m_weeks.constLast().sizeBound();
    emit changed();
    return fits ? Appended::Whole : Appended::WithoutItems;
}

std::optional<ArchivedWeek> WeekArchive::takeLastAppended()
{
    if (count() <= m_firstAppended)
        return std::nullopt;
    ArchivedWeek week = m_weeks.takeLast();
    m_size -= week.sizeBound();
    emit changed();
    return week;
}

QList<int> WeekArchive::keptIndices() const
{
    QList<int> kept;
    for (int i = 0; i < count(); ++i) {
        if (m_weeks.at(i).status == Status::Kept)
            kept.append(i);
    }
    return kept;
}

int WeekArchive::keptCount() const
{
    return int(std::count_if(m_weeks.cbegin(), m_weeks.cend(),
                             [](const ArchivedWeek &week) { return week.status == Status::Kept; }));
}

int WeekArchive::undatedCount(int totalsCount) const
{
    return std::max(0, totalsCount - keptCount());
}

int WeekArchive::weekOfTotal(int row, int totalsCount) const
{
    if (row < 0 || row >= totalsCount)
        return -1;
    const QList<int> kept = keptIndices();
    // Entry totalsCount - 1 is the last kept week, and so on back.
    const qsizetype fromEnd = qsizetype(totalsCount) - 1 - row;
    return fromEnd < kept.size() ? kept.at(kept.size() - 1 - fromEnd) : -1;
}

int WeekArchive::removeTotal(int row, int totalsCount)
{
    const int index = weekOfTotal(row, totalsCount);
    if (index < 0)
        return -1;
    m_weeks[index].status = Status::Removed;
    emit changed();
    return index;
}

bool WeekArchive::restoreTotal(int index)
{
    if (index < 0 || index >= count() || m_weeks.at(index).status != Status::Removed)
        return false;
    m_weeks[index].status = Status::Kept;
    emit changed();
    return true;
}

QList<int> WeekArchive::agreeWith(const QStringList &totals)
{
    const QList<int> kept = keptIndices();
    qsizetype entry = totals.size() - 1;
    qsizetype week = kept.size() - 1;
    // Weeks without an entry: entry and week are paired or one week dropped at each step, so
    // this stays week - entry, and once the entries run out every week left is one of them.
    qsizetype missing = kept.size() - totals.size();
    QList<int> removed;
    while (missing > 0) {
        const bool dropped = entry < 0
            || (!entryIsScoreOf(totals.at(entry), m_weeks.at(kept.at(week)))
                && week > 0 && entryIsScoreOf(totals.at(entry), m_weeks.at(kept.at(week - 1))));
        if (dropped) {
            removed.prepend(kept.at(week));
            --missing;
        } else {
            // The entry stands for this week, even when it was edited into another number.
            --entry;
        }
        --week;
    }
    for (const int index : std::as_const(removed))
        m_weeks[index].status = Status::Removed;
    if (!removed.isEmpty())
        emit changed();
    return removed;
}
