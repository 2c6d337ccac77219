#pragma once

#include "model/ArchiveSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class ReadOnlyFolder;

// The export of the weeks: every week of the archive, after the weekly totals from before it, as
// one CSV, written to a file of the user's choosing and never over the data. The command line
// exports what a data folder holds, the Week window what it shows.
namespace ArchiveExport {

// Items: one line for each marked item of each week, as weeks.csv kept them; Weekly: one row a
// week, as a year's file of the archive, which a spreadsheet charts as it is.
using Layout = ExportLayout;

// The CSV of weeks beside the weekly totals; nothing when it would be too large.
std::optional<QByteArray> csv(const QStringList &totals, const WeekArchive &weeks, Layout layout = Layout::Items);
// Why csv() gave nothing, for the user.
QString tooLarge();

struct Folder
{
    std::optional<QByteArray> csv; // nothing when it could not be made; error tells why
    QString error;
    QStringList damage; // what damaged files of the archive lost, for the user: the CSV holds the rest
};
// The CSV of the weeks the folder holds, its archive and its weekly totals read as one save
// left them; the folder is not changed. The weekly layout reads no week's items.
Folder ofFolder(ReadOnlyFolder &folder, Layout layout = Layout::Items);

// Replaces the file at path (relative to the current folder) with csv through the replacement
// the data files have (see FileReplacement), in the folder the file was found in (see
// ExportTarget), and removes what earlier exports of that file left when they were killed. The
// data folder's own files, its history and its archive's folder are refused. An empty text, or
// why it was not written.
QString writeTo(const ReadOnlyFolder &data, const QString &path, const QByteArray &csv);

} // namespace ArchiveExport
