#pragma once

#include "model/MarkedItem.h"
#include "model/WeekBook.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <optional>

// One Calculate as the week archive keeps it: its number, when it was pressed (local date and
// time, to the second), the week score, whether the score went into the weekly totals, and for
// each sheet the items that had a mark, each with the days it was marked.
struct ArchivedWeek
{
    enum class Status {
        Kept,    // the score is an entry of the weekly totals
        NotKept, // the score was not above zero, so it went nowhere else
        Removed, // the user took its entry out of the weekly totals
    };

    using Item = MarkedItem;
    using Days = MarkedItem::Days;
    // Each sheet's marked days, by WeekBook::Sheet.
    using Marks = std::array<int, 3>;
    static constexpr int DayCount = SheetShape::DayCount;

    // Counts the weeks from 1 across the years, in the order they were calculated; 0 until the
    // archive gives it one.
    int number = 0;
    QDate date;
    QTime time;
    qint32 score = 0;
    Status status = Status::NotKept;
    // Indexed by WeekBook::Sheet, in the sheets' order; each list in the sheet's row order.
    std::array<QList<Item>, 3> items;
    // The marks as the week's row in its year says them; none where only the items tell them.
    std::optional<Marks> marks;
    // The items are kept in the week's own file and were not read yet: items is empty till then.
    bool itemsUnread = false;

    QDateTime calculatedAt() const { return QDateTime(date, time); }
    QList<Item> &itemsOf(WeekBook::Sheet sheet) { return items[size_t(sheet)]; }
    const QList<Item> &itemsOf(WeekBook::Sheet sheet) const { return items[size_t(sheet)]; }
    int itemCount() const;
    // Each sheet's marked days on its item rows: as the week's row says, or as its items tell;
    // none for a week kept without its items (none listed, though its score says it had marks).
    std::optional<Marks> sheetMarks() const;

    bool operator==(const ArchivedWeek &) const = default;

    // The week a Calculate made at `when`, from its own result: its score, whether it was kept,
    // and its marked items.
    static ArchivedWeek calculated(const WeekBook::Calculation &calculation, const QDateTime &when);

    static int dayCount(Days days) { return MarkedItem::dayCount(days); }
    static bool hasDay(Days days, int day) { return MarkedItem::hasDay(days, day); }
};
