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

// One Calculate as the week archive keeps it: when it was pressed (local date and time, to the
// second), the week score, whether the score went into the weekly totals, and for each sheet the
// items that had a mark, each with the days it was marked.
struct ArchivedWeek
{
    enum class Status {
        Kept,    // the score is an entry of the weekly totals
        NotKept, // the score was not above zero, so it went nowhere else
        Removed, // the user took its entry out of the weekly totals
    };

    using Item = MarkedItem;
    using Days = MarkedItem::Days;
    static constexpr int DayCount = SheetShape::DayCount;

    // The most bytes a line of the archive's file takes (ArchiveFile writes them; its tests hold
    // the two together): a week without items, and an item, less its name, whose characters take
    // at most three bytes each.
    static constexpr qint64 MaxBareLineSize = 59;
    static constexpr qint64 MaxItemLineSize = 81;
    static constexpr qint64 BytesPerNameCharacter = 3;

    QDate date;
    QTime time;
    qint32 score = 0;
    Status status = Status::NotKept;
    // Indexed by WeekBook::Sheet, in the sheets' order; each list in the sheet's row order.
    std::array<QList<Item>, 3> items;

    QDateTime calculatedAt() const { return QDateTime(date, time); }
    QList<Item> &itemsOf(WeekBook::Sheet sheet) { return items[size_t(sheet)]; }
    const QList<Item> &itemsOf(WeekBook::Sheet sheet) const { return items[size_t(sheet)]; }
    int itemCount() const;
    // Lines the week takes in the archive's file: one a marked item, or one when it has none.
    int rowCount() const { return std::max(1, itemCount()); }
    // The most bytes those lines can take.
    qint64 sizeBound() const;
    // The same week with its items left out.
    ArchivedWeek withoutItems() const;

    bool operator==(const ArchivedWeek &) const = default;

    // The week a Calculate made at `when`, from its own result: its score, whether it was kept,
    // and its marked items.
    static ArchivedWeek calculated(const WeekBook::Calculation &calculation, const QDateTime &when);

    static int dayCount(Days days) { return MarkedItem::dayCount(days); }
    static bool hasDay(Days days, int day) { return MarkedItem::hasDay(days, day); }
};
