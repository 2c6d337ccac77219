#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>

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
// Loads a sheet file's text, failing as LoadGrid does. The file name, when given, only makes a
// message about an impossible count clearer.
void loadSheetText(SheetData &sheet, const QString &fileText, const QString &fileName = QString());

// The fields of a row line, at most `limit` of them; an empty field is an empty text.
QStringList parseRowLine(QStringView line, qsizetype limit = std::numeric_limits<qsizetype>::max());
// A cell written as a field: as it stands, or quoted when it holds a blank, a quote or a comma.
QString fieldText(QStringView cell);
