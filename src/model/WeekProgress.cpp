#include "WeekProgress.h"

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

// The days one item was marked in one archived week; an item listed twice (two rows of the
// same name) counts each day once.
ArchivedWeek::Days daysOf(const ArchivedWeek &week, WeekBook::Sheet sheet, const QString &name)
{
    ArchivedWeek::Days days = 0;
    for (const ArchivedWeek::Item &item : week.itemsOf(sheet)) {
        if (item.name == name)
            days |= item.days;
    }
    return days;
}

// The Monday the windows and the current run end with.
QDate lastCountedWeek(const QMap<QDate, int> &byWeek, QDate today)
{
    const QDate current = weekOf(today);
    return byWeek.contains(current) ? current : current.addDays(-DaysPerWeek);
}

int daysInWindow(const QList<ArchivedWeek> &weeks, const QMap<QDate, int> &byWeek, QDate last, int weekCount,
                 WeekBook::Sheet sheet, const QString &name)
{
    int days = 0;
    for (int i = 0; i < weekCount; ++i) {
        const auto found = byWeek.constFind(last.addDays(-DaysPerWeek * i));
        if (found != byWeek.cend())
            days += ArchivedWeek::dayCount(daysOf(weeks.at(found.value()), sheet, name));
    }
    return days;
}

ItemProgress progressOf(const QList<ArchivedWeek> &weeks, const QList<std::pair<QDate, int>> &calendar,
                        const QMap<QDate, int> &byWeek, WeekBook::Sheet sheet, const QString &name, QDate today)
{
    ItemProgress progress;
    progress.sheet = sheet;
    progress.name = name;
    const QDate last = lastCountedWeek(byWeek, today);
    progress.daysIn4Weeks = daysInWindow(weeks, byWeek, last, 4, sheet, name);
    progress.daysIn12Weeks = daysInWindow(weeks, byWeek, last, 12, sheet, name);
    progress.daysIn52Weeks = daysInWindow(weeks, byWeek, last, 52, sheet, name);

    int run = 0;
    QDate previous;
    for (const auto &[monday, index] : calendar) {
        if (daysOf(weeks.at(index), sheet, name) == 0) {
            run = 0;
        } else {
            run = previous.isValid() && previous.addDays(DaysPerWeek) == monday && run > 0 ? run + 1 : 1;
            progress.longestStreak = std::max(progress.longestStreak, run);
        }
        previous = monday;
        if (monday == last)
            progress.currentStreak = run;
    }
    return progress;
}

QMap<QDate, int> indexByWeek(const QList<std::pair<QDate, int>> &calendar)
{
    QMap<QDate, int> byWeek;
    for (const auto &[monday, index] : calendar)
        byWeek.insert(monday, index);
    return byWeek;
}

} // namespace

std::optional<qint32> ScorePoint::points(WeekBook::Sheet sheet) const
{
    if (!marks)
        return std::nullopt;
    return sheetPoints(sheet, marks->at(size_t(sheet)));
}

std::optional<ScorePoint::Marks> marksOf(const ArchivedWeek &week)
{
    if (week.itemCount() == 0 && week.score != 0)
        return std::nullopt;
    ScorePoint::Marks marks{};
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        for (const ArchivedWeek::Item &item : week.itemsOf(sheet))
            marks[size_t(sheet)] += ArchivedWeek::dayCount(item.days);
    }
    return marks;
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
            points.append({week.date, week.time, week.score, week.status, i, marksOf(week)});
    }
    return points;
}

QDate weekOf(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

QList<std::pair<QDate, int>> calendarWeeks(const QList<ArchivedWeek> &weeks)
{
    QMap<QDate, int> latest;
    for (int i = 0; i < weeks.size(); ++i) {
        const ArchivedWeek &week = weeks.at(i);
        if (week.status == Status::Removed || !week.date.isValid())
            continue;
        const QDate monday = weekOf(week.date);
        const auto found = latest.constFind(monday);
        // On a tie the one archived later stands.
        if (found == latest.cend() || weeks.at(found.value()).calculatedAt() <= week.calculatedAt())
            latest.insert(monday, i);
    }
    QList<std::pair<QDate, int>> calendar;
    calendar.reserve(latest.size());
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        calendar.append({it.key(), it.value()});
    return calendar;
}

ItemProgress item(const QList<ArchivedWeek> &weeks, WeekBook::Sheet sheet, const QString &name, QDate today)
{
    const QList<std::pair<QDate, int>> calendar = calendarWeeks(weeks);
    return progressOf(weeks, calendar, indexByWeek(calendar), sheet, name, today);
}

QList<ItemProgress> items(const QList<ArchivedWeek> &weeks, QDate today)
{
    std::array<QStringList, 3> names;
    for (const ArchivedWeek &week : weeks) {
        if (week.status == Status::Removed)
            continue;
        for (WeekBook::Sheet sheet : WeekBook::Sheets) {
            for (const ArchivedWeek::Item &item : week.itemsOf(sheet))
                names[size_t(sheet)].append(item.name);
        }
    }
    const QList<std::pair<QDate, int>> calendar = calendarWeeks(weeks);
    const QMap<QDate, int> byWeek = indexByWeek(calendar);
    QList<ItemProgress> progress;
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        QStringList &sheetNames = names[size_t(sheet)];
        std::sort(sheetNames.begin(), sheetNames.end(), [](const QString &a, const QString &b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        sheetNames.erase(std::unique(sheetNames.begin(), sheetNames.end()), sheetNames.end());
        for (const QString &name : std::as_const(sheetNames))
            progress.append(progressOf(weeks, calendar, byWeek, sheet, name, today));
    }
    return progress;
}

} // namespace WeekProgress
