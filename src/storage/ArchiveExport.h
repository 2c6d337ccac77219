#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class ReadOnlyFolder;
class WeekArchive;

// The export of the weeks: every week of the archive, after the weekly totals from before it, as
// one CSV in the archive's layout, written to a file of the user's choosing and never over the
// data. The command line exports what a data folder holds, the Week window what it shows.
namespace ArchiveExport {

// The CSV of weeks beside the weekly totals; nothing when it would be too large to be read back.
std::optional<QByteArray> csv(const QStringList &totals, const WeekArchive &weeks);
// Why csv() gave nothing, for the user.
QString tooLarge();

struct Folder
{
    std::optional<QByteArray> csv; // nothing when it could not be made; error tells why
    QString error;
    QString damage; // what a damaged archive lost, for the user: the CSV holds the rest
};
// The CSV of the weeks the folder holds, its archive and its weekly totals read as one save
// left them; the folder is not changed.
Folder ofFolder(ReadOnlyFolder &folder);

// Replaces the file at path (relative to the current folder) with csv through the replacement
// the data files have (see FileReplacement), in the folder the file was found in (see
// ExportTarget), and removes what earlier exports of that file left when they were killed. The
// data folder's own files and its history are refused. An empty text, or why it was not written.
QString writeTo(const ReadOnlyFolder &data, const QString &path, const QByteArray &csv);

} // namespace ArchiveExport
