#pragma once

#include <QList>

struct ArchivedWeek;

// Where the book finds its week archive: the data folder gives it, a test holds one in memory. The
// model knows no file. Each call reads only what it needs, so that a new week costs the same
// however many years lie behind it; a call that cannot read what it needs throws AppError, naming
// what cannot be read and why.
class ArchiveStore
{
public:
    virtual ~ArchiveStore() = default;

    // Whether there is an archive to use this run at all (it stands beside weekly totals that were
    // read).
    virtual bool isAvailable() const = 0;
    // The largest number a stored week has that a new week calculated in `year` comes after; what
    // the save needs to add a week to that year is read with it.
    virtual int lastNumber(int year) = 0;
    // Every stored week, oldest first, without the items that are kept in files of their own.
    virtual QList<ArchivedWeek> readWeeks() = 0;
    // The week's items from its own file; what cannot be read of them is left out, and told.
    virtual void readItems(ArchivedWeek &week) = 0;
};
