#include "WeekProgress.h"

#include "model/ItemTally.h"
#include "model/NumberText.h"
#include "model/WeekScore.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <utility>

namespace WeekProgress {

namespace {

using Status = ArchivedWeek::Status;

constexpr int DaysPerWeek = 7;

} // namespace

std::optional<qint32> ScorePoint::points(WeekBook::Sheet sheet) const
{
    if (!marks)
        return std::nullopt;
    return sheetPoints(sheet, marks->at(size_t(sheet)));
}

QList<ScorePoint> scores(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks)
{
    QList<ScorePoint> points;
    points.reserve(undatedTotals.size() + weeks.size());
    for (const QString &entry : undatedTotals) {
        ScorePoint point;
        point.score = NumberText::tryRead(entry);
        points.append(point);
    }
    for (int i = 0; i < weeks.size(); ++i) {
        const ArchivedWeek &week = weeks.at(i);
        if (week.status != Status::Removed)
            points.append({week.date, week.time, week.score, week.status, i, week.sheetMarks()});
    }
    return points;
}

QDate weekOf(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

void addToCalendar(QMap<QDate, int> &latest, const QList<ArchivedWeek> &weeks, int index)
{
    const ArchivedWeek &week = weeks.at(index);
    if (week.status == Status::Removed || !week.date.isValid())
        return;
    const QDate monday = weekOf(week.date);
    const auto found = latest.constFind(monday);
    // On a tie the one archived later stands.
    if (found == latest.cend() || weeks.at(found.value()).calculatedAt() <= week.calculatedAt())
        latest.insert(monday, index);
}

QList<std::pair<QDate, int>> calendarWeeks(const QList<ArchivedWeek> &weeks)
{
    QMap<QDate, int> latest;
    for (int i = 0; i < weeks.size(); ++i)
        addToCalendar(latest, weeks, i);
    QList<std::pair<QDate, int>> calendar;
    calendar.reserve(latest.size());
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        calendar.append({it.key(), it.value()});
    return calendar;
}

ItemLists listedItems(const WeekBook &book)
{
    ItemLists lists;
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        const SheetData &data = book.sheet(sheet);
        const int lastRow = std::min(SheetShape::LastItemRow, data.rowCount() - 1);
        for (int row = SheetShape::FirstItemRow; row <= lastRow; ++row) {
            const QString title = data.cell(0, row);
            if (!title.trimmed().isEmpty())
                lists[size_t(sheet)].append(MarkedItem::nameOf(title));
        }
    }
    return lists;
}

QList<ItemProgress> items(const QList<ArchivedWeek> &weeks, QDate today, const ItemLists &listed)
{
    ItemTally tally(weeks, today, listed);
    while (!tally.step())
        ;
    return tally.items();
}

ItemProgress item(const QList<ArchivedWeek> &weeks, WeekBook::Sheet sheet, const QString &name, QDate today)
{
    ItemLists listed;
    listed[size_t(sheet)] = {name};
    for (const ItemProgress &progress : items(weeks, today, listed)) {
        if (progress.sheet == sheet && progress.name == name)
            return progress;
    }
    return {};
}

QList<DayMarks> yearDays(const QList<ArchivedWeek> &weeks, const QList<std::pair<QDate, int>> &calendar,
                         WeekBook::Sheet sheet, const std::optional<QString> &name, int year)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    QList<DayMarks> days(first.daysTo(last) + 1);
    auto entry = std::lower_bound(calendar.cbegin(), calendar.cend(), weekOf(first),
                                  [](const std::pair<QDate, int> &e, QDate monday) { return e.first < monday; });
    for (; entry != calendar.cend() && entry->first <= last; ++entry) {
        // Each name's days once, however many rows it had.
        QHash<QString, ArchivedWeek::Days> marked;
        for (const ArchivedWeek::Item &item : weeks.at(entry->second).itemsOf(sheet)) {
            if (!name || item.name == *name)
                marked[item.name] |= item.days;
        }
        for (int day = 0; day < DaysPerWeek; ++day) {
            const qint64 at = first.daysTo(entry->first.addDays(day));
            if (at < 0 || at >= days.size())
                continue;
            days[at].calculated = true;
            for (ArchivedWeek::Days itemDays : std::as_const(marked))
                days[at].marked += ArchivedWeek::hasDay(itemDays, day);
        }
    }
    return days;
}

} // namespace WeekProgress
