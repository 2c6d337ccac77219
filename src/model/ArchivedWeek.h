#pragma once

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

    // The days of one item: bit 0 is Monday, bit 6 Sunday.
    using Days = quint8;
    static constexpr int DayCount = 7;
    static constexpr Days AllDays = 0x7f;

    struct Item
    {
        QString name;
        Days days = 0;

        bool operator==(const Item &) const = default;
    };

    // Longer row titles are cut to this many characters.
    static constexpr int MaxNameLength = 100;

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

    // The week as Calculate finds it on the book at `when`: the score counted as Calculate counts
    // it (every mark, title cells too) and kept exactly when Calculate keeps it, above zero; the
    // items are the row titles (column 0) of rows 1 to 100 with a mark in the day columns 1 to 7.
    static ArchivedWeek fromBook(const WeekBook &book, const QDateTime &when);
    // Whether Calculate puts this score into the weekly totals.
    static bool isKeptScore(qint32 score) { return score > 0; }
    // A row title as an item name: cut to MaxNameLength characters, never inside a character
    // written as two code units.
    static QString itemName(const QString &title);

    static int dayCount(Days days);
    static bool hasDay(Days days, int day) { return (days >> day) & 1; }
};
