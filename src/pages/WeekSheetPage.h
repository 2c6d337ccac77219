#pragma once

#include "model/WeekBook.h"
#include "platform/Colors.h"

#include <QWidget>

class QLabel;
class ColorButton;
class StringGrid;
class Memo;
class Shape;

// One week-sheet page: the sheet, its arming button, the label that tells where the last click
// landed and the instructions. The window makes three, one for each sheet of the book. The page
// owns the marking: the sheet's and the button's events come here.
class WeekSheetPage : public QWidget
{
    Q_OBJECT

public:
    WeekSheetPage(WeekBook &book, WeekBook::Sheet sheet, QWidget *parent = nullptr);

    WeekBook::Sheet sheet() const { return m_sheet; }
    StringGrid *grid() const { return m_grid; }
    ColorButton *armingButton() const { return m_button; }
    QLabel *location() const { return m_location; }

    void applyStartupColours();
    // The title column 300 wide, as start-up makes it.
    void widenTitleColumn();
    // The arming button as wide as the sheet.
    void fitArmingButton();

signals:
    // The sheet's context menu asks for the Week window.
    void weekWindowRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The arming button pressed: the sheet is armed for one press.
    void arm();
    // A click or key move: the location label tells where, and the sheet is parked.
    void click();
    void connectControls();
    void showContextMenu(const QPoint &at);
    void buildInstructions();
    void describeArming();

    WeekBook &m_book;
    const WeekBook::Sheet m_sheet;
    Shape *m_background;
    Shape *m_blackBox;
    QLabel *m_location;
    StringGrid *m_grid;
    ColorButton *m_button;
    Memo *m_instructions = nullptr;
    TColor m_instructionsColor = Colors::clWhite;
};
