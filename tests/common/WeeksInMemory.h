#pragma once

#include "model/AppError.h"
#include "model/ArchiveStore.h"
#include "model/ArchivedWeek.h"
#include "model/Clock.h"
#include "model/WeekArchive.h"

#include <algorithm>

// A book's week archive held in memory: the weeks given, or the problem given when they cannot
// be read.
class WeeksInMemory : public ArchiveStore
{
public:
    explicit WeeksInMemory(QList<ArchivedWeek> stored = {})
        : weeks(std::move(stored))
    {
    }

    bool isAvailable() const override { return true; }
    int lastNumber(int) override
    {
        if (!problem.isEmpty())
            throw AppError(problem);
        WeekArchive numbered;
        numbered.setWeeks(weeks);
        int last = 0;
        for (const ArchivedWeek &week : numbered.weeks())
            last = std::max(last, week.number);
        return last;
    }
    QList<ArchivedWeek> readWeeks() override
    {
        ++reads;
        if (!problem.isEmpty())
            throw AppError(problem);
        return weeks;
    }
    void readItems(ArchivedWeek &) override {}

    QList<ArchivedWeek> weeks;
    QString problem;
    int reads = 0; // of the stored weeks
};

// The week that a Calculate of the book archives when made at `when`.
inline ArchivedWeek calculatedWeek(WeekBook &book, const QDateTime &when)
{
    WeeksInMemory stored;
    book.setArchiveStore(&stored);
    Clock::setNowForTesting([when] { return when; });
    book.calculate();
    Clock::setNowForTesting({});
    ArchivedWeek week = book.archive()->weeks().constLast();
    book.setArchiveStore(nullptr);
    week.number = 0; // as the tests make weeks
    return week;
}
