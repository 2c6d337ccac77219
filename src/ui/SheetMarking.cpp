#include "ui/SheetMarking.h"

#include "model/SheetData.h"
#include "platform/EmiStringGrid.h"

#include <QLabel>

SheetMarking::SheetMarking(TEmiStringGrid *grid, QLabel *locationLabel, bool &armed)
    : m_grid(grid)
    , m_locationLabel(locationLabel)
    , m_armed(armed)
{
}

void SheetMarking::arm()
{
    m_armed = true;
}

// The mark replaces whatever the cell held; the move itself is never refused.
void SheetMarking::selectCell(int col, int row, bool &)
{
    if (m_armed)
        m_grid->setCell(col, row, QStringLiteral("Y"));
}

void SheetMarking::mouseUp()
{
    m_armed = false;
}

void SheetMarking::click()
{
    m_locationLabel->setText(locationText(m_grid->col(), m_grid->row()));
    // The label is sized to its text, so the longest location shows whole.
    m_locationLabel->adjustSize();
    ParkGrid(m_grid);
}

void ParkGrid(TEmiStringGrid *grid)
{
    grid->sheet().park();
}

QString locationText(int col, int row)
{
    return QStringLiteral("Column %1,Row %2").arg(col + 1).arg(row + 1);
}
