#pragma once

#include <QString>

class QLabel;
class TEmiStringGrid;

// The marking shared by the three week sheets: the arming button sets the sheet's flag, the next
// cell the sheet moves onto becomes "Y", a click shows where it happened and parks the sheet, and
// any mouse release disarms it. The flag itself belongs to the main window.
class SheetMarking
{
public:
    SheetMarking(TEmiStringGrid *grid, QLabel *locationLabel, bool &armed);

    void arm();
    void selectCell(int col, int row, bool &canSelect);
    void mouseUp();
    void click();

private:
    TEmiStringGrid *m_grid;
    QLabel *m_locationLabel;
    bool &m_armed;
};

// Moves the sheet's current cell and anchor beyond its last column and row, so no cell shows selected.
void ParkGrid(TEmiStringGrid *grid);
// "Column 2,Row 2" for the zero-based cell (1, 1): both count from 1 and include the titles.
QString locationText(int col, int row);
