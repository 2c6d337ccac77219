#pragma once

#include <QString>

class SheetData;

// What a cell of a week sheet is called, in one wording wherever the user hears or reads it: a
// screen reader on the sheet page and in the Week window, and the undo history.
namespace SheetWords {

// The row's item as the user reads it: its title, or "Row 13" for a row without one (counted
// from 1, the title row included, as the sheet page's location label counts).
QString itemName(const SheetData &sheet, int row);
// "Monday" to "Sunday" for the day columns; "Column 9" for any other.
QString dayName(int col);
// "Salmon, Tuesday, marked", "Salmon, Tuesday, not marked", and with the text the cell holds
// instead of a mark: "Salmon, Tuesday, not marked (y)"; "Salmon, Tuesday (today), marked" where the
// day is told as today.
QString cellSentence(const SheetData &sheet, int col, int row, bool today = false);
// A change of a cell from one text to another, as the undo history names it: "Mark Salmon on
// Tuesday", "Clear the mark of Salmon on Tuesday", "Edit Salmon on Tuesday".
QString changeText(const SheetData &sheet, int col, int row, const QString &before, const QString &after);

} // namespace SheetWords
