#pragma once

#include <QtGlobal>

class SheetData;

// Points that one mark earns on each sheet.
constexpr qint32 HealthPointsPerMark = 30;
constexpr qint32 IndulgePointsPerMark = -20;
constexpr qint32 ExerPointsPerMark = 50;

// Cells within the counts whose text is exactly "Y"; title cells count like any other cell.
int markCount(const SheetData &sheet);

// The weighted sum of the three sheets' marks.
qint32 weekScore(const SheetData &health, const SheetData &indulge, const SheetData &exer);

// Empties every mark within the counts and keeps every other text, a lone space or a "y" included.
void clearMarks(SheetData &sheet);
