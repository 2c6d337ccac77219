#include "storage/RecentCalculation.h"

#include "storage/ArchiveFile.h"

namespace RecentCalculation {

QList<ReadOnlyFolder::Wanted> files()
{
    return {{ArchiveFile::FileName, ArchiveFile::MaxFileSize}};
}

Found since(const QList<ReadOnlyFolder::File> &files, const QDate &since)
{
    Found found;
    const ReadOnlyFolder::File &archive = files.at(0);
    switch (archive.state) {
    case ReadOnlyFolder::State::Read:
        break;
    case ReadOnlyFolder::State::Missing:
        return found; // no week calculated yet
    case ReadOnlyFolder::State::TooLarge:
        found.error = QStringLiteral("%1 is too large to be read").arg(archive.entry);
        return found;
    default:
        found.error = QStringLiteral("Cannot open file %1").arg(archive.entry);
        return found;
    }
    // A damaged line is only left out, as the program leaves it out.
    for (const ArchivedWeek &week : ArchiveFile::read(archive.bytes).weeks) {
        const QDateTime at = week.calculatedAt();
        if (week.date >= since && (!found.at || at > *found.at))
            found.at = at;
    }
    return found;
}

} // namespace RecentCalculation
