#pragma once

#include <QString>
#include <QStringList>

class DataFolder;
class SheetData;

// Reads a sheet file into the sheet: row count, column count, then one row line a row. Throws
// "Cannot open file <name>" before touching the sheet; on rejected content marks the file failed
// in the folder and rethrows, leaving set what was set before the failure.
void LoadGrid(SheetData &sheet, DataFolder &folder, const QString &fileName);
// Writes the sheet as a sheet file, through the folder's shutdown write.
void SaveGrid(const SheetData &sheet, DataFolder &folder, const QString &fileName);

// The sheet's file: the counts, then each row's cells as fields joined by commas, CR LF after
// every line.
QString sheetFileText(const SheetData &sheet);
// The same, as lines.
QStringList sheetFileLines(const SheetData &sheet);
// Loads the lines of a sheet file, failing as LoadGrid does. The file name, when given, only
// makes a message about an impossible count clearer.
void loadSheetLines(SheetData &sheet, const QStringList &lines, const QString &fileName = QString());

// The fields of a row line; an empty field is an empty text.
QStringList parseRowLine(const QString &line);
// A cell written as a field: as it stands, or quoted when it holds a blank, a quote or a comma.
QString fieldText(const QString &cell);
