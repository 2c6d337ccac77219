#pragma once

// The shape of a week sheet: the title column, then a column for each day from Monday to Sunday;
// the title row, then the item rows. The user marks only the marking area, the days of the items.
namespace SheetShape {

constexpr int ColCount = 8;
constexpr int FirstDayCol = 1;
constexpr int DayCount = 7;
constexpr int LastDayCol = FirstDayCol + DayCount - 1;
// As designed a sheet has 100 rows; once the window shows, the title row and 100 rows to mark,
// and rows beyond those are dropped.
constexpr int DesignedRows = 100;
constexpr int ShownRows = 101;
constexpr int FirstItemRow = 1;
constexpr int LastItemRow = ShownRows - 1;

constexpr bool isDayCol(int col)
{
    return col >= FirstDayCol && col <= LastDayCol;
}

constexpr bool isMarkingCell(int col, int row)
{
    return isDayCol(col) && row >= FirstItemRow && row <= LastItemRow;
}

} // namespace SheetShape
