#pragma once

#include "storage/Fd.h"

#include <QList>
#include <QString>

// The names of the week archive's files inside the data folder, one file a year and one a week:
// weeks/2026.csv for the year 2026, weeks/2026/105.csv for the items of week 105, calculated in
// 2026. Names read from the folder are a stranger's: only these exact forms are ever opened,
// renamed or removed (four digits for a year from 1 to 9999; a week's number in plain digits
// without a leading zero), never through a link, and never a path that leaves the data folder.
namespace ArchivePaths {

inline const QString Folder = QStringLiteral("weeks");

QString yearFile(int year);
QString yearFolder(int year);
QString weekFile(int year, int number);

// The year an entry of the archive's folder stands for: "2026.csv" (a year's file) or "2026" (its
// folder of weeks); 0 for any other entry.
int yearOfFile(const QString &entry);
int yearOfFolder(const QString &entry);
// The week an entry of a year's folder stands for, "105.csv"; 0 for any other entry.
int weekOfFile(const QString &entry);

// The years with a file in the archive's folder open as folderFd, ascending.
QList<int> yearsIn(int folderFd);
// The weeks with a file in a year's folder open as folderFd, ascending.
QList<int> weeksIn(int folderFd);

// Whether path is one of the forms above, relative to the data folder.
bool isArchivePath(const QString &path);
// The same, with the year it is of and its week (0 for a year's file).
bool parse(const QString &path, int &year, int &week);

// Where a path of the data folder is: its folder, opened without following a link at any step
// (and made when create is set), and its last part. For a name without a folder, the data folder
// itself, which stays the caller's.
struct Place
{
    Fd owned;
    int folder = -1;
    QString entry;

    explicit operator bool() const { return folder >= 0; }
};
Place placeOf(int dataFd, const QString &path, bool create = false);
// The archive's folder itself, never through a link; closed when there is none (errno tells why).
Fd openFolder(int dataFd);
// The path's folder part, empty for a name of the data folder itself.
QString folderOf(const QString &path);
// The last part.
QString entryOf(const QString &path);

} // namespace ArchivePaths
