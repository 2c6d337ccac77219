#pragma once

#include <QStringList>

#include <memory>

class WeekArchive;

// Where the book finds its week archive the first time a change or a view needs it: the data
// folder gives it, a test holds one in memory. The model knows no file.
class ArchiveStore
{
public:
    virtual ~ArchiveStore() = default;

    // The archive as stored, agreed with the weekly totals it stands beside now (see
    // WeekArchive::agreeWith); null when it may not be used this run. Throws AppError, naming
    // what cannot be read and why.
    virtual std::unique_ptr<WeekArchive> read(const QStringList &totals) = 0;
};
