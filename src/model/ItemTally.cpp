#include "ItemTally.h"

#include <algorithm>

namespace {

constexpr int DaysPerWeek = 7;
constexpr std::array<int, 3> WindowWeeks{4, 12, 52};
constexpr int SheetCount = int(WeekBook::Sheets.size());

} // namespace

ItemTally::ItemTally(const QList<ArchivedWeek> &weeks, QDate today, const WeekProgress::ItemLists &listed)
    : m_weeks(weeks)
    , m_today(today)
{
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        for (const QString &name : listed[size_t(sheet)])
            countOf(sheet, name);
    }
}

bool ItemTally::step(int budget)
{
    const qint64 end = m_read + std::max(1, budget);
    while (m_phase != Phase::Done && m_read < end) {
        switch (m_phase) {
        case Phase::Calendar:
            readCalendar(end);
            break;
        case Phase::Marks:
            readMarks(end);
            break;
        case Phase::OtherNames:
            readOtherNames(end);
            break;
        case Phase::Done:
            break;
        }
    }
    return isDone();
}

void ItemTally::readCalendar(qint64 end)
{
    for (; m_week < m_weeks.size() && m_read < end; ++m_week, ++m_read)
        WeekProgress::addToCalendar(m_latest, m_weeks, m_week);
    if (m_week < m_weeks.size())
        return;
    m_inCalendar = QList<bool>(m_weeks.size(), false);
    m_calendar.reserve(m_latest.size());
    for (auto it = m_latest.cbegin(); it != m_latest.cend(); ++it) {
        m_calendar.append({it.key(), it.value()});
        m_inCalendar[it.value()] = true;
    }
    // While the current week has no Calculate yet, the windows end with the week before.
    const QDate current = WeekProgress::weekOf(m_today);
    m_last = m_latest.contains(current) ? current : current.addDays(-DaysPerWeek);
    m_phase = Phase::Marks;
    m_week = 0;
}

template<typename Visit> bool ItemTally::readItems(const ArchivedWeek &week, qint64 end, Visit visit)
{
    while (m_sheet < SheetCount) {
        const auto sheet = WeekBook::Sheet(m_sheet);
        const QList<ArchivedWeek::Item> &items = week.itemsOf(sheet);
        if (m_item == items.size()) {
            ++m_sheet;
            m_item = 0;
            continue;
        }
        if (m_read >= end)
            return false;
        visit(sheet, items.at(m_item));
        ++m_item;
        ++m_read;
    }
    return true;
}

bool ItemTally::nextWeek(qint64 end)
{
    // The week itself is a unit too, read once its items are.
    if (m_read >= end)
        return false;
    ++m_read;
    ++m_week;
    m_sheet = 0;
    m_item = 0;
    return true;
}

void ItemTally::readMarks(qint64 end)
{
    while (m_week < m_calendar.size() && m_read < end) {
        const auto &[monday, index] = m_calendar.at(m_week);
        const bool whole
            = readItems(m_weeks.at(index), end, [this](WeekBook::Sheet sheet, const ArchivedWeek::Item &item) {
                  const int at = countOf(sheet, item.name);
                  Count &count = m_counts[at];
                  if (count.pendingWeek != m_week) {
                      count.pendingWeek = m_week;
                      count.pendingDays = 0;
                      m_touched.append(at);
                  }
                  count.pendingDays |= item.days;
              });
        if (!whole || m_read >= end)
            return;
        for (int at : std::as_const(m_touched))
            addWeek(m_counts[at], monday);
        m_touched.clear();
        nextWeek(end);
    }
    if (m_week < m_calendar.size())
        return;
    m_phase = Phase::OtherNames;
    m_week = 0;
}

// A week with marks continues the run of the week before it, or starts one.
void ItemTally::addWeek(Count &count, QDate monday) const
{
    const int days = ArchivedWeek::dayCount(count.pendingDays);
    if (days == 0)
        return;
    const qint64 weeksBack = monday.daysTo(m_last) / DaysPerWeek;
    for (size_t window = 0; window < WindowWeeks.size(); ++window) {
        if (weeksBack >= 0 && weeksBack < WindowWeeks[window])
            count.days[window] += days;
    }
    const bool continues = count.lastMarked.isValid() && count.lastMarked.addDays(DaysPerWeek) == monday;
    count.run = continues ? count.run + 1 : 1;
    count.lastMarked = monday;
    count.longest = std::max(count.longest, count.run);
    if (monday == m_last)
        count.current = count.run;
}

// The weeks that stand for no calendar week still name their items.
void ItemTally::readOtherNames(qint64 end)
{
    while (m_week < m_weeks.size() && m_read < end) {
        const ArchivedWeek &week = m_weeks.at(m_week);
        if (week.status != ArchivedWeek::Status::Removed && !m_inCalendar.at(m_week)
            && !readItems(week, end,
                          [this](WeekBook::Sheet sheet, const ArchivedWeek::Item &item) { countOf(sheet, item.name); }))
            return;
        if (!nextWeek(end))
            return;
    }
    if (m_week == m_weeks.size())
        finish();
}

int ItemTally::countOf(WeekBook::Sheet sheet, const QString &name)
{
    QHash<QString, int> &byName = m_byName[size_t(sheet)];
    const auto found = byName.constFind(name);
    if (found != byName.cend())
        return found.value();
    const int at = int(m_counts.size());
    Count count;
    count.sheet = sheet;
    count.name = name;
    m_counts.append(count);
    byName.insert(name, at);
    return at;
}

void ItemTally::finish()
{
    m_items.reserve(m_counts.size());
    for (const QHash<QString, int> &byName : m_byName) {
        QList<int> order = byName.values();
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            const QString &left = m_counts.at(a).name;
            const QString &right = m_counts.at(b).name;
            const int folded = left.compare(right, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : left < right;
        });
        for (int at : std::as_const(order)) {
            const Count &count = m_counts.at(at);
            m_items.append(
                {count.sheet, count.name, count.days[0], count.days[1], count.days[2], count.current, count.longest});
        }
    }
    m_phase = Phase::Done;
}
