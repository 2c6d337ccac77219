#include "WeekScore.h"

#include "SheetData.h"

int markCount(const SheetData &sheet)
{
    int count = 0;
    for (int c = 0; c < sheet.colCount(); ++c) {
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (isMark(sheet.cell(c, r)))
                ++count;
        }
    }
    return count;
}

qint32 sheetPoints(WeekBook::Sheet sheet, int marks)
{
    switch (sheet) {
    case WeekBook::Sheet::Health:
        return HealthPointsPerMark * marks;
    case WeekBook::Sheet::Indulgence:
        return IndulgencePointsPerMark * marks;
    case WeekBook::Sheet::Exercise:
        return ExercisePointsPerMark * marks;
    }
    return 0;
}

qint32 weekScore(const SheetData &health, const SheetData &indulgences, const SheetData &exercises)
{
    // A sheet holds at most MaxCols x MaxRows cells, so the sum stays far inside 32 bits.
    return sheetPoints(WeekBook::Sheet::Health, markCount(health))
        + sheetPoints(WeekBook::Sheet::Indulgence, markCount(indulgences))
        + sheetPoints(WeekBook::Sheet::Exercise, markCount(exercises));
}

qint32 addToTotal(qint32 total, qint32 amount)
{
    return qint32(quint32(total) + quint32(amount));
}

qint32 subtractFromTotal(qint32 total, qint32 amount)
{
    return qint32(quint32(total) - quint32(amount));
}

void clearMarks(SheetData &sheet)
{
    for (int c = 0; c < sheet.colCount(); ++c) {
        for (int r = 0; r < sheet.rowCount(); ++r) {
            if (isMark(sheet.cell(c, r)))
                sheet.setCell(c, r, QString());
        }
    }
}
