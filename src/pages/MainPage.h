#pragma once

#include <QWidget>

class ColorButton;
class GradientLabel;
class MultiBevelFrame;
class LinkLabel;
class Shape;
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

    GradientLabel *Gcap() const { return m_gcap; }
    ColorButton *totalise() const { return m_totalise; }
    ColorButton *erase1() const { return m_erase1; }

    // Centres the title, the week score, both buttons and the frame on the window's outer width.
    void centre(int outerWidth);
    void applyStartupColours();

private:
    void connectControls();

    WeekBook &m_book;
    Shape *m_sh1;
    GradientLabel *m_title;
    GradientLabel *m_gcap;
    MultiBevelFrame *m_surround;
    LinkLabel *m_link;
    PictureBox *m_image1;
    PictureBox *m_image2;
    ColorButton *m_totalise;
    ColorButton *m_erase1;
};
