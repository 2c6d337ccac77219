/*
 * Builds the translated phrases for cells and their changes from the sheet's title column, the day
 * names and the mark test. The sentence functions take their parts from itemName() and dayName(),
 * so a fallback such as "Row 13" appears alike in each.
 */
#include "SheetWords.h"

#include "model/SheetData.h"
#include "model/SheetShape.h"
#include "model/WeekScore.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SheetWords", text);
}

} // namespace

namespace SheetWords {

QString itemName(const SheetData &sheet, int row)
{
    // Trimmed, so a title of spaces alone counts as none.
    const QString name = sheet.cell(0, row).trimmed();
    return name.isEmpty() ? tr("Row %1").arg(row + 1) : name;
}

QString dayName(int col)
{
    // Holds the untranslated words; the translation is looked up at each call, so it follows the
    // translator installed then.
    static const char *const days[SheetShape::DayCount] = {
        QT_TRANSLATE_NOOP("SheetWords", "Monday"),   QT_TRANSLATE_NOOP("SheetWords", "Tuesday"),
        QT_TRANSLATE_NOOP("SheetWords", "Wednesday"), QT_TRANSLATE_NOOP("SheetWords", "Thursday"),
        QT_TRANSLATE_NOOP("SheetWords", "Friday"),   QT_TRANSLATE_NOOP("SheetWords", "Saturday"),
        QT_TRANSLATE_NOOP("SheetWords", "Sunday")};
    return SheetShape::isDayCol(col) ? tr(days[col - SheetShape::FirstDayCol]) : tr("Column %1").arg(col + 1);
}

QString cellSentence(const SheetData &sheet, int col, int row, bool today)
{
    const QString text = sheet.cell(col, row);
    const QString day = today ? tr("%1 (today)").arg(dayName(col)) : dayName(col);
    if (isMark(text))
        return tr("%1, %2, marked").arg(itemName(sheet, row), day);
    if (text.trimmed().isEmpty())
        return tr("%1, %2, not marked").arg(itemName(sheet, row), day);
    // Another text is no mark, but the grid shows it.
    return tr("%1, %2, not marked (%3)").arg(itemName(sheet, row), day, text);
}

// The new text decides first: a mark replaced by other text is named as cleared, and "Edit"
// remains for changes with no mark on either side.
QString changeText(const SheetData &sheet, int col, int row, const QString &before, const QString &after)
{
    const QString where = tr("%1 on %2").arg(itemName(sheet, row), dayName(col));
    if (isMark(after))
        return tr("Mark %1").arg(where);
    if (isMark(before))
        return tr("Clear the mark of %1").arg(where);
    return tr("Edit %1").arg(where);
}

} // namespace SheetWords
