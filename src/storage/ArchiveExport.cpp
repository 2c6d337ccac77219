#include "storage/ArchiveExport.h"

#include "model/AppError.h"
#include "model/TextLines.h"
#include "model/WeekArchive.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/ExportTarget.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"
#include "storage/FileReplacement.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/TextEncoding.h"

#include <cerrno>

namespace ArchiveExport {

namespace {

constexpr qint64 Mebibyte = 1024 * 1024;

QString cannotOpen(const QString &name)
{
    return QStringLiteral("Cannot open file %1").arg(name);
}

} // namespace

std::optional<QByteArray> csv(const QStringList &totals, const WeekArchive &weeks)
{
    return ArchiveFile::write(totals.mid(0, weeks.undatedCount(int(totals.size()))), weeks.weeks());
}

QString tooLarge()
{
    return QStringLiteral("The export would be larger than %1 MiB").arg(ArchiveFile::MaxFileSize / Mebibyte);
}

Folder ofFolder(ReadOnlyFolder &folder)
{
    Folder exported;
    QList<ReadOnlyFolder::File> files;
    switch (folder.readSave(
        {{ArchiveFile::FileName, ArchiveFile::MaxFileSize}, {DataFiles::Totals, DataFolder::MaxFileSize}}, files)) {
    case ReadOnlyFolder::SaveState::Read:
        break;
    case ReadOnlyFolder::SaveState::CutShort:
        exported.error = QStringLiteral("A save of the data folder was cut short and is not finished: start Vivelta "
                                        "once to finish it, then export again");
        return exported;
    case ReadOnlyFolder::SaveState::KeptChanging:
        exported.error = QStringLiteral("The data files changed every time they were read, as by a program saving "
                                        "again and again: export again later");
        return exported;
    }
    const ReadOnlyFolder::File &weeksFile = files.at(0);
    const ReadOnlyFolder::File &totalsFile = files.at(1);

    ArchiveFile::ReadResult archive;
    switch (weeksFile.state) {
    case ReadOnlyFolder::State::Read:
        archive = ArchiveFile::read(weeksFile.bytes);
        break;
    case ReadOnlyFolder::State::Missing:
        break; // no week calculated yet
    case ReadOnlyFolder::State::TooLarge:
        exported.error = QStringLiteral("%1 is larger than %2 MiB and was not read")
                             .arg(weeksFile.entry)
                             .arg(ArchiveFile::MaxFileSize / Mebibyte);
        return exported;
    default:
        exported.error = cannotOpen(ArchiveFile::FileName);
        return exported;
    }

    QStringList totals;
    if (totalsFile.state == ReadOnlyFolder::State::Read)
        totals = splitLines(TextEncoding::decode(totalsFile.bytes).text);
    else if (totalsFile.state != ReadOnlyFolder::State::Missing) {
        exported.error = cannotOpen(DataFiles::Totals);
        return exported;
    }

    // The weeks as the program would see them beside these totals.
    WeekArchive weeks;
    weeks.setWeeks(archive.weeks);
    weeks.agreeWith(totals);
    exported.csv = csv(totals, weeks);
    if (!exported.csv)
        exported.error = tooLarge();
    else if (archive.problemCount > 0)
        exported.damage = ArchiveFile::report(archive);
    return exported;
}

QString writeTo(const ReadOnlyFolder &data, const QString &path, const QByteArray &csv)
{
    const ExportTarget target(path, data);
    if (!target.refusal().isEmpty())
        return target.refusal();
    FileOps::removeTemporariesOf(target.folder(), target.entry());
    try {
        // No link is expected any more: the target found is the file itself, or none yet.
        FileReplacement file(target.folder(), target.entry(), QString(), path);
        file.write(csv);
        file.syncAndPutInPlace();
    } catch (const AppError &error) {
        return error.detail().isEmpty() ? error.message() : error.detail();
    }
    if (!FileReplacement::syncFolder(target.folder()))
        return FileErrors::cannotSync(path, FileErrors::reasonOf(errno)).detail();
    return QString();
}

} // namespace ArchiveExport
