#pragma once

#include "model/WeekBook.h"
#include "platform/Colors.h"

#include <QWidget>

class QLabel;
class TColorButton;
class TEmiStringGrid;
class TMemo;
class TShape;

// One week-sheet page: the sheet, its arming button, the label that tells where the last click
// landed and the instructions. The window makes three, one for each sheet of the book. The page
// owns the marking: the sheet's and the button's events come here.
class WeekSheetPage : public QWidget
{
    Q_OBJECT

public:
    WeekSheetPage(WeekBook &book, WeekBook::Sheet sheet, QWidget *parent = nullptr);

    TEmiStringGrid *grid() const { return m_grid; }
    TColorButton *armingButton() const { return m_button; }
    QLabel *location() const { return m_location; }

    // The arming button was clicked: the next cell the sheet moves onto is marked.
    void arm();
    // The sheet is about to move onto the cell; an armed sheet marks it. The move is never refused.
    void selectCell(int col, int row, bool &canSelect);
    // Any mouse release over the sheet disarms it.
    void mouseUp();
    // A click or key move: the location label tells where, and the sheet is parked.
    void click();

    void applyStartupColours();
    // The title column 300 wide, as start-up makes it.
    void widenTitleColumn();
    // The arming button as wide as the sheet.
    void fitArmingButton();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectControls();
    void buildInstructions();
    void describeArming();

    WeekBook &m_book;
    const WeekBook::Sheet m_sheet;
    TShape *m_background;
    TShape *m_blackBox;
    QLabel *m_location;
    TEmiStringGrid *m_grid;
    TColorButton *m_button;
    TMemo *m_instructions = nullptr;
    TColor m_instructionsColor = Colors::clWhite;
};

// Moves the sheet's current cell and anchor beyond its last column and row, so no cell shows selected.
void ParkGrid(TEmiStringGrid *grid);
// "Column 2,Row 2" for the zero-based cell (1, 1): both count from 1 and include the titles.
QString locationText(int col, int row);
