#pragma once

#include "model/AppError.h"
#include "model/ArchiveStore.h"
#include "model/Clock.h"
#include "model/WeekArchive.h"

// A book's week archive held in memory: the weeks given, agreed with the totals when the book
// first asks for them, or the problem given when they cannot be read.
class WeeksInMemory : public ArchiveStore
{
public:
    explicit WeeksInMemory(QList<ArchivedWeek> stored = {})
        : weeks(std::move(stored))
    {
    }

    std::unique_ptr<WeekArchive> read(const QStringList &totals) override
    {
        ++reads;
        if (!problem.isEmpty())
            throw AppError(problem);
        auto archive = std::make_unique<WeekArchive>();
        archive->setWeeks(weeks);
        archive->agreeWith(totals);
        return archive;
    }

    QList<ArchivedWeek> weeks;
    QString problem;
    int reads = 0;
};

// The week that a Calculate of the book archives when made at `when`.
inline ArchivedWeek calculatedWeek(WeekBook &book, const QDateTime &when)
{
    WeeksInMemory stored;
    book.setArchiveStore(&stored);
    Clock::setNowForTesting([when] { return when; });
    book.calculate();
    Clock::setNowForTesting({});
    book.setArchiveStore(nullptr);
    return book.archive()->weeks().constLast();
}
