#pragma once

#include "storage/ReadOnlyFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Whether a week was calculated lately, as the week archive of a data folder tells it: the one
// question a reminder asks of the archive, kept here so that it follows the archive's files.
namespace RecentCalculation {

// The files that answer it as the folder lists them now, for ReadOnlyFolder::readSave beside the
// others read with them: weeks.csv of earlier versions and the years' files from the year of
// since on, never the years before it. Nothing when the archive's folder cannot be looked into.
std::optional<QList<ReadOnlyFolder::Wanted>> files(const ReadOnlyFolder &folder, const QDate &since);

struct Found
{
    std::optional<QDateTime> at; // the latest Calculate on or after the day asked about
    QString error; // why the files could not answer, for the user
};
// The latest Calculate on or after `since` that the files asked for, as readSave read them, hold.
Found since(const QList<ReadOnlyFolder::Wanted> &wanted, const QList<ReadOnlyFolder::File> &files,
            const QDate &since);

} // namespace RecentCalculation
