#pragma once

#include "model/ArchivedWeek.h"
#include "model/WeekArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// "weeks.csv", the week archive as a file: UTF-8 CSV (RFC 4180) that a spreadsheet opens as it
// is and a person can read. A header row, then one line for each marked item of each week, or
// one line for a week with no marked item:
//
//   week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN
//   1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,
//   1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,Y
//   2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,
//
// week numbers the weeks from 1, oldest first; the lines of one week repeat its date, time (local,
// ISO 8601), score and status ("kept", "not kept", "removed"). sheet is "Healthy Food",
// "Indulgences" or "Exercises", and each day column holds "Y" when the item was marked that day.
// Lines end with CR LF; a field with a line break is quoted and keeps it. The program writes a
// week's lines together and the weeks in order, but a week is its number wherever its lines stand,
// so a sheet sorted or turned round in a spreadsheet reads as the same weeks.
namespace ArchiveFile {

inline const QString FileName = QStringLiteral("weeks.csv");

// Room for every archive the program makes: weeks with items up to WeekArchive::MaxSizeWithItems,
// then more than 280,000 weeks without. Larger files are not read, and not written.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The header row, CR LF included.
QByteArray header();

// The file for these weeks, numbered from 1: the same weeks always give the same bytes. Nothing
// when the file would be larger than MaxFileSize.
std::optional<QByteArray> write(const QList<ArchivedWeek> &weeks);
// The same layout with the weekly totals that have no week in the archive first, as undated
// kept weeks (date and time empty), then the weeks: the export.
std::optional<QByteArray> write(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks);

struct Problem
{
    int line = 0;   // counted from 1
    QString reason; // what was wrong, as the user can read it
    bool skipped = true; // the line was left out; otherwise it was read, differently

    bool operator==(const Problem &) const = default;
};

struct ReadResult
{
    QList<ArchivedWeek> weeks;
    QList<Problem> problems; // the first MaxProblems, in line order
    int problemCount = 0;    // all of them
    bool tooLarge = false;   // larger than MaxFileSize: nothing was read
};

constexpr int MaxProblems = 20;

// Every week it can read, by week number, ascending; a week's items of one sheet in the order of
// their lines. A line that breaks the layout is left out and told, and loses nothing but itself;
// so are the lines of a week number that disagree with most of its lines on its date, time, score
// or status. A field that is not UTF-8 is read as Windows-1252, and told. The first line is the
// header row when its fields name columns (all of them, or every column a week needs beside
// columns of the user's) and the lines after it bear out where it puts the week number; the header
// may name the columns in any order, and a column the program does not know is told and not read.
// Without one, that is told and the columns are taken in the order above.
ReadResult read(const QByteArray &bytes);

// The problems for the user, once, as one text: empty when there were none.
QString report(const ReadResult &result);
// What the archive's weeks and the weekly totals beside them disagree on, as one text: empty when
// they agree.
QString report(const WeekArchive::Agreement &agreement, const QList<ArchivedWeek> &weeks);

} // namespace ArchiveFile
