#pragma once

#include "model/WeekBook.h"

#include <QString>

class SheetData;

// The mark: a cell that reads exactly this, wherever it stands on a sheet, title cells included.
inline const QString MarkText = QStringLiteral("Y");

// Any other text, a lower-case y or a "Y" with a space beside it, is no mark.
inline bool isMark(const QString &cellText)
{
    return cellText == MarkText;
}

// Points that one mark earns on each sheet.
constexpr qint32 HealthPointsPerMark = 30;
constexpr qint32 IndulgencePointsPerMark = -20;
constexpr qint32 ExercisePointsPerMark = 50;

// Points that the given number of marks earn on a sheet.
qint32 sheetPoints(WeekBook::Sheet sheet, int marks);

// Cells within the counts whose text is exactly "Y"; title cells count like any other cell.
int markCount(const SheetData &sheet);

// The weighted sum of the three sheets' marks.
qint32 weekScore(const SheetData &health, const SheetData &indulgences, const SheetData &exercises);

// The running total with an amount added or taken off. It is not guarded against overflow: past
// the 32-bit range it wraps around, as two's complement does.
qint32 addToTotal(qint32 total, qint32 amount);
qint32 subtractFromTotal(qint32 total, qint32 amount);

// Empties every mark within the counts and keeps every other text, a lone space or a "y" included.
void clearMarks(SheetData &sheet);
