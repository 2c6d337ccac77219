/*
 * Turns the week archive and weekly totals of a data folder into one CSV, and puts such a CSV in a
 * file of the user's choosing. ofFolder() reads the files as one set, parses each kind, merges the
 * weeks, fills in their items when the layout needs them and hands the result to csv(). Trouble
 * takes two ways: error means that no CSV was made, while damage tells of problems that leave the
 * rest exportable. writeTo() stands apart and takes finished bytes.
 */
#include "storage/ArchiveExport.h"

#include "model/AppError.h"
#include "model/TextLines.h"
#include "model/WeekArchive.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/ExportTarget.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"
#include "storage/FileReplacement.h"
#include "storage/FolderArchive.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/TextEncoding.h"

#include <QHash>

#include <cerrno>

namespace ArchiveExport {

namespace {

// Dividing by it gives whole MiB in the messages, rounded down: 1.5 MiB would be shown as 1.
constexpr qint64 Mebibyte = 1024 * 1024;

QString cannotOpen(const QString &name)
{
    return QStringLiteral("Cannot open file %1").arg(name);
}

} // namespace

std::optional<QByteArray> csv(const QStringList &totals, const WeekArchive &weeks, Layout layout)
{
    // The undated totals lead the list, and both writers number on from them: with three undated
    // totals, the first archived week becomes row number 4.
    const QStringList undated = totals.mid(0, weeks.undatedCount(int(totals.size())));
    // Only the item layout can give nothing: write() stops once its text passes MaxExportSize,
    // while writeWeekly() checks no size.
    if (layout == Layout::Weekly)
        return ArchiveFile::writeWeekly(undated, weeks.weeks());
    return ArchiveFile::write(undated, weeks.weeks());
}

QString tooLarge()
{
    return QStringLiteral("The export would be larger than %1 MiB").arg(ArchiveFile::MaxExportSize / Mebibyte);
}

namespace {

QString unreadable(const ReadOnlyFolder::File &file, const QString &name, qint64 limit)
{
    if (file.state == ReadOnlyFolder::State::TooLarge)
        return QStringLiteral("%1 is larger than %2 MiB and was not read").arg(file.entry).arg(limit / Mebibyte);
    return cannotOpen(name);
}

// The files to read as one save: weeks.csv, the weekly totals, and the archive's files as the
// folder lists them. Nothing when the archive's folder cannot be looked into.
std::optional<QList<ReadOnlyFolder::Wanted>> wantedIn(const ReadOnlyFolder &folder, bool withWeeks,
                                                     QStringList &paths)
{
    // The flag, not an empty list, tells failure: an archive without files still gives the two
    // fixed ones.
    bool listed = false;
    paths = folder.archivePaths(withWeeks, listed);
    if (!listed)
        return std::nullopt;
    // ofFolder() relies on this order: it takes files 0 and 1 as these two and pairs file i with
    // paths[i - 2].
    QList<ReadOnlyFolder::Wanted> wanted{{ArchiveFile::FileName, ArchiveFile::MaxFileSize},
                                         {DataFiles::Totals, DataFolder::MaxFileSize}};
    for (const QString &path : std::as_const(paths))
        wanted.append({path, DataFolder::MaxFileSize});
    return wanted;
}

} // namespace

Folder ofFolder(ReadOnlyFolder &folder, Layout layout)
{
    Folder exported;
    QList<ReadOnlyFolder::File> files;
    QStringList paths;
    // A save that adds a week between the listing and the read is seen by a listing after it.
    for (int attempt = 0;; ++attempt) {
        const std::optional<QList<ReadOnlyFolder::Wanted>> wanted = wantedIn(folder, layout == Layout::Items, paths);
        if (!wanted) {
            exported.error = cannotOpen(ArchivePaths::Folder);
            return exported;
        }
        switch (folder.readSave(*wanted, files)) {
        case ReadOnlyFolder::SaveState::Read:
            // Leaves the switch alone, not the loop: the listing still has to be compared.
            break;
        case ReadOnlyFolder::SaveState::CutShort:
            exported.error = QStringLiteral("A save of the data folder was cut short and is not finished: start "
                                            "Vivelta once to finish it, then export again");
            return exported;
        case ReadOnlyFolder::SaveState::KeptChanging:
            exported.error = QStringLiteral("The data files changed every time they were read, as by a program "
                                            "saving again and again: export again later");
            return exported;
        }
        QStringList after;
        // A second listing that fails counts as a change and leads to another attempt. Leaving
        // only on equal lists also keeps paths the very list that files was read from.
        if (wantedIn(folder, layout == Layout::Items, after) && after == paths)
            break;
        // Attempts count from 0, so the 26th read is the last.
        if (attempt == 25) {
            exported.error = QStringLiteral("The data files changed every time they were read, as by a program "
                                            "saving again and again: export again later");
            return exported;
        }
    }

    const ReadOnlyFolder::File &weeksFile = files.at(0);
    const ReadOnlyFolder::File &totalsFile = files.at(1);
    QList<ArchivedWeek> single;
    switch (weeksFile.state) {
    case ReadOnlyFolder::State::Read: {
        const ArchiveFile::ReadResult read = ArchiveFile::read(weeksFile.bytes);
        single = read.weeks;
        if (read.problemCount > 0)
            exported.damage << ArchiveFile::report(read);
        break;
    }
    case ReadOnlyFolder::State::Missing:
        break; // no week calculated yet, or the weeks are in their folder
    default:
        exported.error = unreadable(weeksFile, ArchiveFile::FileName, ArchiveFile::MaxFileSize);
        return exported;
    }

    QStringList totals;
    if (totalsFile.state == ReadOnlyFolder::State::Read)
        totals = splitLines(TextEncoding::decode(totalsFile.bytes).text);
    else if (totalsFile.state != ReadOnlyFolder::State::Missing) {
        exported.error = cannotOpen(DataFiles::Totals);
        return exported;
    }

    QList<ArchivedWeek> years;
    // Kept as bytes until the merge has settled which weeks still need their items.
    QHash<std::pair<int, int>, QByteArray> weekFiles; // by year and week
    qint64 yearsSize = 0;
    for (qsizetype i = 2; i < files.size(); ++i) {
        const ReadOnlyFolder::File &file = files.at(i);
        const QString &path = paths.at(i - 2);
        int year = 0;
        int week = 0;
        ArchivePaths::parse(path, year, week);
        // A path whose week is 0 is taken for a year's file, any other for one week's items.
        const bool yearFile = week == 0;
        if (file.state == ReadOnlyFolder::State::Missing)
            continue; // a week's items are told where the week is; a year gone is read again
        if (file.state != ReadOnlyFolder::State::Read) {
            // A week's file costs only that week's items, but a year's file holds the weeks
            // themselves, so failing to read one ends the export.
            if (!yearFile) {
                exported.damage << QStringLiteral("%1 cannot be read.").arg(path);
                continue;
            }
            exported.error = unreadable(file, path, DataFolder::MaxFileSize);
            return exported;
        }
        if (!yearFile) {
            weekFiles.insert({year, week}, file.bytes);
            continue;
        }
        yearsSize += file.bytes.size();
        if (yearsSize > FolderArchive::MaxYearsSize) {
            exported.error = QStringLiteral("The week archive's years are larger than %1 MiB together and were not read")
                                 .arg(FolderArchive::MaxYearsSize / Mebibyte);
            return exported;
        }
        // The year from the path lets readYear() leave out rows dated in another one: a 2025 date
        // in the file of 2026 becomes a problem, not a week.
        const ArchiveFile::ReadResult read = ArchiveFile::readYear(file.bytes, year);
        years += read.weeks;
        if (read.problemCount > 0)
            exported.damage << ArchiveFile::report(read, path);
    }
    // Weeks of weeks.csv are numbered by position and give way to a year's file: if both hold week
    // 3 of 2026, the year's file wins.
    QList<ArchivedWeek> merged = ArchiveFile::merge(std::move(single), std::move(years));
    if (layout == Layout::Items) {
        for (ArchivedWeek &week : merged) {
            // A year's row sets this unless its marks are given and all zero, so a week known to
            // be empty needs no file.
            if (!week.itemsUnread)
                continue;
            week.itemsUnread = false;
            // The year comes from the week's date, while the stored key came from the path;
            // readYear() makes them agree for its weeks.
            const auto found = weekFiles.constFind({week.date.year(), week.number});
            if (found == weekFiles.cend()) {
                // Missing for a week of unknown marks, kept without its items by an earlier version.
                if (week.marks)
                    exported.damage << QStringLiteral("The items of week %1 are missing: %2 is not there.")
                                           .arg(week.number)
                                           .arg(ArchivePaths::weekFile(week.date.year(), week.number));
                continue;
            }
            const ArchiveFile::ItemsResult read = ArchiveFile::readItems(*found);
            week.items = read.items;
            if (read.problemCount > 0)
                exported.damage << ArchiveFile::report(read, ArchivePaths::weekFile(week.date.year(), week.number));
        }
    }

    // The weeks as the program would see them beside these totals.
    WeekArchive weeks;
    // csv() asks this object how many totals are undated, so it must be filled first.
    weeks.setWeeks(merged);
    weeks.agreeWith(totals);
    exported.csv = csv(totals, weeks, layout);
    if (!exported.csv)
        exported.error = tooLarge();
    return exported;
}

QString writeTo(const ReadOnlyFolder &data, const QString &path, const QByteArray &csv)
{
    const ExportTarget target(path, data);
    // Checked before the first step that removes or replaces a file.
    if (!target.refusal().isEmpty())
        return target.refusal();
    // Done before this export's own replacement exists, so that it cannot be among the files
    // removed.
    FileOps::removeTemporariesOf(target.folder(), target.entry());
    try {
        // No link is expected any more: the target found is the file itself, or none yet.
        FileReplacement file(target.folder(), target.entry(), QString(), path);
        file.write(csv);
        file.syncAndPutInPlace();
    } catch (const AppError &error) {
        // An empty return means success, so the message stands in when there is no detail.
        return error.detail().isEmpty() ? error.message() : error.detail();
    }
    // The new file is already in place here, yet a failed sync is still reported. errno must be
    // read before another call can change it.
    if (!FileReplacement::syncFolder(target.folder()))
        return FileErrors::cannotSync(path, FileErrors::reasonOf(errno)).detail();
    return QString();
}

} // namespace ArchiveExport
