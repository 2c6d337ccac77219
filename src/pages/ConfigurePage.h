#pragma once

#include "model/WeekBook.h"
#include "platform/Colors.h"

#include <QWidget>
#include <array>

class GradientLabel;
class ListBox;
class Memo;
class Shape;

// The Configure page: the three item lists to edit, the weekly totals and the running total.
// The lists are the book's: the editors show them from the first time the page is shown, and
// every change the user makes goes to the book as it is made.
class ConfigurePage : public QWidget
{
    Q_OBJECT

public:
    explicit ConfigurePage(WeekBook &book, QWidget *parent = nullptr);

    // The editor of a list, once the page has been shown; null before.
    Memo *itemEditor(WeekBook::Sheet sheet) const { return m_editors[int(sheet)]; }
    ListBox *keeper() const { return m_keeper; }

    // The running total's label, moved left for a total of seven digits.
    void placeRunningTotal(qint32 total);
    void applyStartupColours();

signals:
    // The weekly totals' context menu asks for the Week window.
    void weekWindowRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A key pressed on the totals list: Delete takes the selected total off the running total.
    void keeperKeyDown(int key);
    void buildKeeper();
    void connectBook();
    void buildEditors();
    void orderEditorsForFocus();
    void showItemList(WeekBook::Sheet sheet);
    void takeEdit(WeekBook::Sheet sheet);
    // The totals list scrolled as far towards its last entry as it goes.
    void scrollTotalsToEnd();
    // The selected weekly total, or -1.
    int selectedTotal() const;
    void clearTotalsSelection();

    WeekBook &m_book;
    Shape *m_sh4;
    Shape *m_shape5;
    Shape *m_shape6;
    GradientLabel *m_runcap;
    GradientLabel *m_title2;
    GradientLabel *m_title3;
    std::array<Memo *, 3> m_editors{};
    TColor m_editorColor = Colors::clWhite;
    ListBox *m_keeper;
    QWidget *m_runningTotalStop;
};
