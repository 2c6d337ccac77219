#include "storage/RecentCalculation.h"

#include "storage/ArchiveFile.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFolder.h"

namespace RecentCalculation {

std::optional<QList<ReadOnlyFolder::Wanted>> files(const ReadOnlyFolder &folder, const QDate &since)
{
    bool listed = false;
    const QStringList paths = folder.archivePaths(false, listed);
    if (!listed)
        return std::nullopt;
    QList<ReadOnlyFolder::Wanted> wanted{{ArchiveFile::FileName, ArchiveFile::MaxFileSize}};
    for (const QString &path : paths) {
        int year = 0;
        int week = 0;
        // A week calculated on or after the day is kept in that day's year or a later one.
        if (ArchivePaths::parse(path, year, week) && week == 0 && year >= since.year())
            wanted.append({path, DataFolder::MaxFileSize});
    }
    return wanted;
}

Found since(const QList<ReadOnlyFolder::Wanted> &wanted, const QList<ReadOnlyFolder::File> &files,
            const QDate &since)
{
    Found found;
    for (qsizetype i = 0; i < files.size() && i < wanted.size(); ++i) {
        const ReadOnlyFolder::File &file = files.at(i);
        const QString &name = wanted.at(i).name;
        switch (file.state) {
        case ReadOnlyFolder::State::Read:
            break;
        case ReadOnlyFolder::State::Missing:
            continue; // no week calculated yet, or a year's file that a save took away
        case ReadOnlyFolder::State::TooLarge:
            found.error = QStringLiteral("%1 is too large to be read").arg(file.entry);
            return found;
        default:
            found.error = QStringLiteral("Cannot open file %1").arg(name);
            return found;
        }
        int year = 0;
        int week = 0;
        // A damaged line is only left out, as the program leaves it out.
        const ArchiveFile::ReadResult read = ArchivePaths::parse(name, year, week)
            ? ArchiveFile::readYear(file.bytes, year)
            : ArchiveFile::read(file.bytes);
        for (const ArchivedWeek &calculated : read.weeks) {
            const QDateTime at = calculated.calculatedAt();
            if (calculated.date >= since && (!found.at || at > *found.at))
                found.at = at;
        }
    }
    return found;
}

} // namespace RecentCalculation
