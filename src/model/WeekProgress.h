#pragma once

#include "model/ArchivedWeek.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the archive says of the user's progress: the weeks' scores in order, and for each item
// how often and how steadily it was marked.
namespace WeekProgress {

// One week of the score sequence: a week's summary, all that the progress shows of it. An undated
// week is a weekly total from before the archive.
struct ScorePoint
{
    using Marks = ArchivedWeek::Marks;

    QDate date;  // null for an undated week
    QTime time;
    std::optional<qint32> score; // none for a total that is not a number (edited by hand)
    ArchivedWeek::Status status = ArchivedWeek::Status::Kept;
    int week = -1; // index in the archive, -1 for an undated week
    // Each sheet's marked days on its item rows; none for an undated week and for a week the
    // archive kept without its items.
    std::optional<Marks> marks = std::nullopt;

    // The points the sheet's marks earned, when the marks are known.
    std::optional<qint32> points(WeekBook::Sheet sheet) const;

    bool operator==(const ScorePoint &) const = default;
};

// The undated totals first, in their order, then every archived week that was not removed
// (kept or not kept), in the archive's order. A second Calculate of one week is a point of its
// own, as it is a total of its own.
QList<ScorePoint> scores(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks);

// The weeks counted are calendar weeks, Monday to Sunday, each given by the date of its Monday.
QDate weekOf(QDate date);

// The archived week that stands for each calendar week: of the weeks not removed whose Calculate
// fell in it, the last calculated (a later Calculate of the same marks replaces the earlier). By
// Monday, ascending; the value is the index in weeks.
QList<std::pair<QDate, int>> calendarWeeks(const QList<ArchivedWeek> &weeks);
// The same rule for one week at a time: weeks.at(index) takes its calendar week in latest (Monday
// to index) when it stands for it.
void addToCalendar(QMap<QDate, int> &latest, const QList<ArchivedWeek> &weeks, int index);

// Item names by sheet, in the sheets' order.
using ItemLists = std::array<QStringList, 3>;
// The items the book's sheets list: the row titles of the rows a Calculate archives, as it names
// them, blank titles left out.
ItemLists listedItems(const WeekBook &book);

struct ItemProgress
{
    WeekBook::Sheet sheet = WeekBook::Sheet::Health;
    QString name;
    // Days marked in the last 4, 12 and 52 calendar weeks: those up to the current week, or up
    // to the week before it while the current week has no Calculate yet.
    int daysIn4Weeks = 0;
    int daysIn12Weeks = 0;
    int daysIn52Weeks = 0;
    // Calendar weeks in a row with at least one mark: the run that reaches the last week the
    // windows count (zero when the item was not marked in it), and the longest run ever. A week
    // without a Calculate ends a run.
    int currentStreak = 0;
    int longestStreak = 0;

    bool operator==(const ItemProgress &) const = default;
};

// Every item listed, or marked in any week not removed, by sheet, then by name (letter case
// ignored, then minded); an item is known by its sheet and its exact name. ItemTally counts the
// same in slices.
QList<ItemProgress> items(const QList<ArchivedWeek> &weeks, QDate today, const ItemLists &listed = {});
ItemProgress item(const QList<ArchivedWeek> &weeks, WeekBook::Sheet sheet, const QString &name, QDate today);

// One day as the archive tells it.
struct DayMarks
{
    bool calculated = false; // its calendar week has a Calculate
    int marked = 0; // items marked that day: 0 or 1 for one item

    bool operator==(const DayMarks &) const = default;
};

// Each day of the year from 1 January, for one item of a sheet (by its exact name) or, without a
// name, for all the sheet's items; calendar is calendarWeeks() of weeks. Only the year's weeks
// are read.
QList<DayMarks> yearDays(const QList<ArchivedWeek> &weeks, const QList<std::pair<QDate, int>> &calendar,
                         WeekBook::Sheet sheet, const std::optional<QString> &name, int year);

} // namespace WeekProgress
