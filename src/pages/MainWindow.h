#pragma once

#include "model/WeekBook.h"

#include <QDateTime>
#include <QMargins>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class Announcer;
class ConfigurePage;
class DayLabel;
class HelpPage;
class MainPage;
class QLabel;
class QTimer;
class StatusBar;
class PageControl;
class WeekSheetPage;

// The main window (`Form1`): six pages (Main, the three week sheets, Configure, Help) over a status
// bar with the day, date, time and a status text, and the one-second clock. It shows the book and
// passes the user's actions to it; where the week is stored is not its business.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(WeekBook &book, QWidget *parent = nullptr);
    ~MainWindow() override;

    WeekBook &book() { return m_book; }

    // The stored week, read into the book in two parts: the running total is placed in between,
    // so a failure in the second part leaves it placed, as start-up leaves it.
    struct StoredWeek
    {
        std::function<void()> readSheetsAndRunningTotal;
        std::function<void()> readListsAndTotals;
    };

    // The start-up sequence; an error ends it at the failing step, with what came before done.
    void FormCreate(const StoredWeek &stored = {});
    // Just before the window first shows: every sheet gets its shown rows.
    void FormShow();

    // The clock's tick: the date and the time in the status bar.
    void Timer1Timer();
    // Page changes made by the user.
    void TabberChange();
    // Lays out the Main page's controls on the window's outer width.
    void CentreMainPage();
    // Places the window before it first shows: its frame centred on the available area of its
    // screen, the window shrunk when its frame would not fit, its title bar never off the area.
    // A window shrunk below its layout scrolls its page area.
    void placeOnScreen();
    // The client geometry that placeOnScreen gives a client area of the given size, in a frame with
    // the given margins, on the given available area.
    static QRect placedGeometry(const QRect &available, const QSize &client, const QMargins &frame);

    // The window's client size as laid out, and the frame width the window manager is taken to add
    // (its real width is not known before the window is shown).
    static constexpr int ClientWidth = 1169;
    static constexpr int ClientHeight = 650;
    static constexpr int FrameWidth = 16;
    static constexpr int StatusHeight = 48;
    // The frame taken for placing until the platform tells the real one: 1185 x 692 outside.
    static constexpr QMargins NominalFrame{8, 34, 8, 8};

signals:
    // The user asks for the Week window, on a sheet's table when a sheet is given; the window is
    // not the main window's: it is made elsewhere, when first asked for.
    void weekWindowRequested(std::optional<WeekBook::Sheet> sheet);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStatusBar();
    void connectHandlers();
    void layoutClientArea();
    void scrollPages();
    void applyStartupColours();
    void placeRunningTotal();
    // The day name's double-click, Enter or Space: the week can end before Sunday.
    void offerEndOfWeek();
    std::array<WeekSheetPage *, 3> sheetPages() const { return {m_healthPage, m_indulgencePage, m_exercisePage}; }

    WeekBook &m_book;

    PageControl *Tabber;
    MainPage *m_mainPage;
    WeekSheetPage *m_healthPage;
    WeekSheetPage *m_indulgencePage;
    WeekSheetPage *m_exercisePage;
    ConfigurePage *m_configurePage;
    HelpPage *m_helpPage;
    StatusBar *stat;
    DayLabel *SHOWDAY;
    QLabel *statcap;
    QTimer *Timer1;
    // Tells a screen reader of changes away from the focus: the week score, the page in front.
    Announcer *m_announcer;

    QDateTime startstamp;
    bool m_shown = false;
};
