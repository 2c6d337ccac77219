#include "WeekArchive.h"

#include "model/ArchiveStore.h"
#include "model/NumberText.h"
#include "model/ScoreAlignment.h"

#include <QSet>

#include <algorithm>

namespace {

using Status = ArchivedWeek::Status;

QList<ArchivedWeek::Status> statusesOf(const QList<ArchivedWeek> &weeks)
{
    QList<ArchivedWeek::Status> statuses;
    statuses.reserve(weeks.size());
    for (const ArchivedWeek &week : weeks)
        statuses.append(week.status);
    return statuses;
}

// The kept weeks beside the totals, by score, and what is left between the pairs.
struct Pairing
{
    QList<int> weekOfTotal; // for each total, the index of its week, or -1
    QList<int> unpairedTotals;
    QList<int> unpairedWeeks;
    QList<int> weeksWithoutTotals; // unpaired, where no total at all is left between the pairs
};

Pairing pairByScore(const QList<std::optional<qint32>> &numbers, const QList<int> &kept,
                    const QList<ArchivedWeek> &weeks)
{
    QList<qint32> scores;
    scores.reserve(kept.size());
    for (const int index : kept)
        scores.append(weeks.at(index).score);
    Pairing pairing;
    pairing.weekOfTotal = QList<int>(numbers.size(), -1);
    QList<std::pair<int, int>> pairs = ScoreAlignment::match(numbers, scores);
    pairs.append({int(numbers.size()), int(kept.size())}); // the ends, as one more pair
    int total = 0;
    int week = 0;
    for (const auto &[pairedTotal, pairedWeek] : std::as_const(pairs)) {
        // Between two pairs, as many totals as weeks are those weeks' totals, edited; otherwise
        // none of them can be told to be whose.
        if (pairedTotal - total == pairedWeek - week) {
            for (int i = 0; total + i < pairedTotal; ++i)
                pairing.weekOfTotal[total + i] = kept.at(week + i);
        } else {
            for (int t = total; t < pairedTotal; ++t)
                pairing.unpairedTotals.append(t);
            QList<int> &left = total == pairedTotal ? pairing.weeksWithoutTotals : pairing.unpairedWeeks;
            for (int w = week; w < pairedWeek; ++w)
                left.append(kept.at(w));
        }
        if (pairedTotal < numbers.size())
            pairing.weekOfTotal[pairedTotal] = kept.at(pairedWeek);
        total = pairedTotal + 1;
        week = pairedWeek + 1;
    }
    return pairing;
}

} // namespace

WeekArchive::WeekArchive(ArchiveStore *store)
    : m_store(store)
    , m_whole(store == nullptr)
{
}

void WeekArchive::setWeeks(const QList<ArchivedWeek> &weeks)
{
    m_weeks = weeks;
    for (qsizetype i = 0; i < m_weeks.size(); ++i) {
        if (m_weeks[i].number == 0)
            m_weeks[i].number = i == 0 ? 1 : m_weeks[i - 1].number + 1;
    }
    m_whole = true;
    m_itemsRead = 0;
    m_entries.clear();
    m_agreement = {};
    m_agreed = statusesOf(m_weeks);
}

WeekArchive::Agreement WeekArchive::readStored(const QList<ArchivedWeek> &stored, const QStringList &totalsBefore)
{
    const QList<ArchivedWeek> added = addedWeeks();
    setWeeks(stored);
    const Agreement agreement = agreeWith(totalsBefore);
    for (const ArchivedWeek &week : added)
        append(week);
    return agreement;
}

void WeekArchive::append(const ArchivedWeek &week)
{
    m_weeks.append(week);
    if (week.number == 0)
        m_weeks.last().number = count() == 1 ? 1 : m_weeks.at(count() - 2).number + 1;
    if (week.status == Status::Kept)
        m_entries.append({count() - 1, true});
}

int WeekArchive::lastAddedNumber() const
{
    int last = 0;
    for (qsizetype i = m_agreed.size(); i < m_weeks.size(); ++i)
        last = std::max(last, m_weeks.at(i).number);
    return last;
}

QList<int> WeekArchive::changedWeeks() const
{
    QList<int> changed;
    for (int i = 0; i < m_agreed.size(); ++i) {
        if (m_weeks.at(i).status != m_agreed.at(i))
            changed.append(i);
    }
    return changed;
}

bool WeekArchive::readItems(int weeks)
{
    for (; m_itemsRead < count() && weeks > 0; ++m_itemsRead) {
        ArchivedWeek &week = m_weeks[m_itemsRead];
        if (!week.itemsUnread || !m_store)
            continue;
        m_store->readItems(week);
        week.itemsUnread = false;
        --weeks;
    }
    return m_itemsRead >= count();
}

std::optional<ArchivedWeek> WeekArchive::takeLastAppended()
{
    if (count() <= m_agreed.size())
        return std::nullopt;
    ArchivedWeek week = m_weeks.takeLast();
    m_itemsRead = std::min(m_itemsRead, count());
    if (!m_entries.isEmpty() && m_entries.constLast().week == count())
        m_entries.removeLast();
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
    if (!placesTotals(totalsCount))
        return 0;
    const auto firstDated
        = std::find_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &entry) { return entry.week >= 0; });
    return int(firstDated - m_entries.cbegin());
}

int WeekArchive::weekOfTotal(int row, int totalsCount) const
{
    if (!placesTotals(totalsCount) || row < 0 || row >= totalsCount)
        return -1;
    return m_entries.at(row).week;
}

int WeekArchive::removeTotal(int row, int totalsCount)
{
    if (!placesTotals(totalsCount) || row < 0 || row >= totalsCount)
        return -1;
    const Entry entry = m_entries.takeAt(row);
    if (entry.week >= 0 && entry.certain)
        m_weeks[entry.week].status = Status::Removed;
    return entry.week;
}

bool WeekArchive::restoreTotal(int row, int index)
{
    if (row < 0 || row > m_entries.size())
        return false;
    const bool removed = index >= 0 && index < count() && m_weeks.at(index).status == Status::Removed;
    // A week left kept when its total went was one whose total could not be told from another's.
    m_entries.insert(row, {index < count() ? index : -1, removed});
    if (!removed)
        return false;
    m_weeks[index].status = Status::Kept;
    return true;
}

bool WeekArchive::isChanged() const
{
    if (count() != m_agreed.size())
        return true;
    for (int i = 0; i < count(); ++i) {
        if (m_weeks.at(i).status != m_agreed.at(i))
            return true;
    }
    return false;
}

WeekArchive::Agreement WeekArchive::agreeWith(const QStringList &totals)
{
    QList<std::optional<qint32>> numbers;
    numbers.reserve(totals.size());
    QSet<qint32> numbersOfTotals;
    for (const QString &total : totals) {
        numbers.append(NumberText::tryRead(total));
        if (numbers.constLast())
            numbersOfTotals.insert(*numbers.constLast());
    }
    Pairing pairing = pairByScore(numbers, keptIndices(), m_weeks);

    // A week whose score no total holds, with no total left beside it, certainly lost its own.
    Agreement agreement;
    for (const int index : std::as_const(pairing.weeksWithoutTotals)) {
        if (numbersOfTotals.contains(m_weeks.at(index).score))
            pairing.unpairedWeeks.append(index);
        else
            agreement.removed.append(index);
    }
    std::sort(pairing.unpairedWeeks.begin(), pairing.unpairedWeeks.end());
    agreement.weeksWithoutTotal = pairing.unpairedWeeks;

    // A pair is certain unless a total or a week without a pair has its number too.
    QSet<qint32> doubtful;
    for (const int index : std::as_const(pairing.unpairedWeeks))
        doubtful.insert(m_weeks.at(index).score);
    for (const int row : std::as_const(pairing.unpairedTotals)) {
        if (numbers.at(row))
            doubtful.insert(*numbers.at(row));
    }
    m_entries.clear();
    m_entries.reserve(totals.size());
    for (const int week : std::as_const(pairing.weekOfTotal))
        m_entries.append({week, week < 0 || !doubtful.contains(m_weeks.at(week).score)});
    const int undated = undatedCount(int(totals.size()));
    for (const int row : std::as_const(pairing.unpairedTotals)) {
        if (row >= undated)
            agreement.totalsWithoutWeek.append(row);
    }

    for (const int index : std::as_const(agreement.removed))
        m_weeks[index].status = Status::Removed;
    m_agreed = statusesOf(m_weeks);
    m_agreement = agreement;
    return agreement;
}
