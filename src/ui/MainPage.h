#pragma once

#include <QWidget>

class TColorButton;
class TGradLabel;
class TktMultiBevel;
class TPJHotLabel;
class TShape;
class PictureBox;
class WeekBook;

// The Main page: the program's title, the week score, Calculate and Delete, the two pictures and
// the link to the maker's web site. Calculate and Delete act on the book and are offered when the
// book offers them.
class MainPage : public QWidget
{
    Q_OBJECT

public:
    explicit MainPage(WeekBook &book, QWidget *parent = nullptr);

    TGradLabel *Gcap() const { return m_gcap; }
    TColorButton *totalise() const { return m_totalise; }
    TColorButton *erase1() const { return m_erase1; }

    // Calculate was pressed: the week is counted.
    void calculate();
    // Delete was pressed: the week's marks are cleared.
    void erase();

    // Centres the title, the week score, both buttons and the frame on the window's outer width.
    void centre(int outerWidth);
    void applyStartupColours();

private:
    void connectControls();

    WeekBook &m_book;
    TShape *m_sh1;
    TGradLabel *m_title;
    TGradLabel *m_gcap;
    TktMultiBevel *m_surround;
    TPJHotLabel *m_link;
    PictureBox *m_image1;
    PictureBox *m_image2;
    TColorButton *m_totalise;
    TColorButton *m_erase1;
};
