#pragma once

#include <QString>
#include <QtGlobal>

// An item of a week sheet that had a mark, with the days it was marked, as Calculate finds it and
// the week archive keeps it.
struct MarkedItem
{
    // The days: bit 0 is Monday, bit 6 Sunday.
    using Days = quint8;
    // Longer row titles are cut to this many characters.
    static constexpr int MaxNameLength = 100;

    QString name;
    Days days = 0;

    bool operator==(const MarkedItem &) const = default;

    // A row title as an item name: cut to MaxNameLength characters, never inside a character
    // written as two code units.
    static QString nameOf(const QString &title);
    static int dayCount(Days days);
    static bool hasDay(Days days, int day) { return (days >> day) & 1; }
};
