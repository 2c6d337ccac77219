#pragma once

#include "model/ArchivedWeek.h"
#include "model/WeekArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The week archive's files, UTF-8 CSV (RFC 4180) that a spreadsheet opens as it is and a person
// can read, each with a header row and CR LF line ends; a field with a line break is quoted and
// keeps it. The archive keeps one file a year and one a week (see ArchiveLayout):
//
// weeks/2026.csv, the weeks calculated in 2026, one row a week:
//   week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,...
//   105,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1
//
// weeks/2026/105.csv, the items of week 105 that had a mark, with the days:
//   sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN
//   Healthy Food,Apples,,Y,,,Y,,
//
// week counts the weeks from 1 across the years; date and time are the Calculate's (local, ISO
// 8601); status is "kept", "not kept" or "removed"; each sheet's marks are its marked days and its
// points what they earned. The single file of earlier versions, weeks.csv, and the export hold one
// line for each marked item of each week, or one for a week with no marked item:
//
//   week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN
//   1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,
//   2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,
//
// A week is its number wherever its lines stand, so a sheet sorted or turned round in a
// spreadsheet reads as the same weeks.
namespace ArchiveFile {

inline const QString FileName = QStringLiteral("weeks.csv");

// The most weeks.csv holds: larger files are not read.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// The most an export writes; it holds every week with its items.
constexpr qint64 MaxExportSize = 256 * 1024 * 1024;

// The header row of weeks.csv and the export, CR LF included.
QByteArray header();

// weeks.csv for these weeks, numbered from 1: the same weeks always give the same bytes. Nothing
// when the file would be larger than MaxFileSize.
std::optional<QByteArray> write(const QList<ArchivedWeek> &weeks);
// The export: the same layout with the weekly totals that have no week in the archive first, as
// undated kept weeks (date and time empty), then the weeks. Nothing above MaxExportSize.
std::optional<QByteArray> write(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks);
// The export of one row a week, in the layout of a year's file, with the undated totals first;
// numbered from 1 as the export above.
QByteArray writeWeekly(const QStringList &undatedTotals, const QList<ArchivedWeek> &weeks);

// A year's file: the weeks' rows under their own numbers, in their order.
QByteArray writeYear(const QList<ArchivedWeek> &weeks);
// A week's file: its items.
QByteArray writeItems(const ArchivedWeek &week);

struct Problem
{
    int line = 0;   // counted from 1
    QString reason; // what was wrong, as the user can read it
    bool skipped = true; // the line was left out; otherwise it was read, differently

    bool operator==(const Problem &) const = default;
};

constexpr int MaxProblems = 20;

struct ReadResult
{
    QList<ArchivedWeek> weeks;
    QList<Problem> problems; // the first MaxProblems, in line order
    int problemCount = 0;    // all of them
    bool tooLarge = false;   // larger than MaxFileSize: nothing was read
};

// weeks.csv: every week it can read, by week number, ascending (the numbers themselves are not
// kept: the weeks count from 1 again); a week's items of one sheet in the order of their lines. A
// line that breaks the layout is left out and told, and loses nothing but itself; so are the lines
// of a week number that disagree with most of its lines on its date, time, score or status. A
// field that is not UTF-8 is read as Windows-1252, and told. The first line is the header row when
// its fields name columns (all of them, or every column a week needs beside columns of the
// user's) and the lines after it bear out where it puts the week number; the header may name the
// columns in any order, and a column the program does not know is told and not read. Without one,
// that is told and the columns are taken in the order above.
ReadResult read(const QByteArray &bytes);
// A year's file by the same rules: its weeks with their numbers and marks, the items left in their
// own files (itemsUnread where a week has marks). A row dated in another year is left out.
ReadResult readYear(const QByteArray &bytes, int year);

struct ItemsResult
{
    std::array<QList<ArchivedWeek::Item>, 3> items; // by WeekBook::Sheet, each in the order of its lines
    QList<Problem> problems;
    int problemCount = 0;
};
// A week's file by the same rules.
ItemsResult readItems(const QByteArray &bytes);

// The archive's weeks from weeks.csv (numbered from 1) and from the years' files together, oldest
// first: by number, and where numbers meet (a clock set back), by the time of the Calculate. A
// week of weeks.csv that its year's file holds as well (the same year and number) is that file's.
QList<ArchivedWeek> merge(QList<ArchivedWeek> single, QList<ArchivedWeek> years);

// The problems of a file for the user, once, as one text naming it: empty when there were none.
QString report(const ReadResult &result, const QString &file = FileName);
QString report(const ItemsResult &result, const QString &file);
// What the archive's weeks and the weekly totals beside them disagree on, as one text naming the
// archive: empty when they agree.
QString report(const WeekArchive::Agreement &agreement, const QList<ArchivedWeek> &weeks,
               const QString &archive = FileName);

} // namespace ArchiveFile
