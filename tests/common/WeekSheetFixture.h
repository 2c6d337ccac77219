#pragma once

#include "platform/Colors.h"
#include "platform/EmiStringGrid.h"
#include "platform/Fonts.h"

#include <QStringList>

// A grid set up as the program's week sheets stand after start-up: 8 columns, the given rows,
// column 0 300 wide, 2-pixel lines, the page and title-cell colours, the day titles.
inline void configureWeekSheet(TEmiStringGrid *grid, int rows, const QStringList &rowTitles)
{
    grid->setColCount(8);
    grid->setRowCount(rows);
    grid->setDefaultColWidth(70);
    grid->setColWidth(0, 300);
    grid->setDefaultRowHeight(24);
    grid->setGridLineWidth(2);
    grid->setColor(Colors::PageColor);
    grid->setFixedColor(Colors::TitleCellColor);
    grid->setFont(Fonts::arialBlack(16));
    grid->setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    grid->setRowTitles(rowTitles);
    grid->setGeometry(2, 0, 839, 473);
}
