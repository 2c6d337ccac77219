#pragma once

#include "model/WeekBook.h"

#include <QDateTime>
#include <QMargins>
#include <QWidget>
#include <array>
#include <memory>

class Announcer;
class ConfigurePage;
class DataFolder;
class DayLabel;
class HelpPage;
class MainPage;
class QLabel;
class QScrollArea;
class QTimer;
class TALStatusBar;
class TPageControl;
class WeekSheetPage;

// The main window: six pages (Main, the three week sheets, Configure, Help) over a status bar with
// the day, date, time and a status text, and the one-second clock. The week itself is the book;
// the window shows it, reads it from the data files at start-up and writes it back at shutdown.
// The handlers keep the names the program's conventions give them and forward to the pages.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The data files live in dataDir (the current directory when the program runs).
    explicit TForm1(const QString &dataDir = QString(), QWidget *parent = nullptr);
    // The data files live in a folder the program has already opened and taken for itself.
    explicit TForm1(std::unique_ptr<DataFolder> folder, QWidget *parent = nullptr);
    ~TForm1() override;

    WeekBook &book() { return m_book; }

    // The start-up and shutdown sequences; an error ends the sequence at the failing step.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    bool shutdownDone() const { return m_shutdownDone; }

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

    // Handlers of the controls' events; public so a test can raise them as the user would.
    void HealthSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void HealthMouseUp();
    void HealthClick();
    void HbuttonClick();
    void indulgeSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void indulgeMouseUp();
    void indulgeClick();
    void indbuttonClick();
    void exergridSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void exergridMouseUp();
    void exergridClick();
    void exerbuttonClick();
    void totaliseClick();
    void erase1Click();
    void keeperKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void Timer1Timer();
    void SHOWDAYDblClick();
    void twistAdjust(QObject *Sender, int Position);

    // The window's client size as laid out, and the frame width the window manager is taken to add
    // (its real width is not known before the window is shown).
    static constexpr int ClientWidth = 1169;
    static constexpr int ClientHeight = 650;
    static constexpr int FrameWidth = 16;
    static constexpr int StatusHeight = 48;
    // The frame taken for placing until the platform tells the real one: 1185 x 692 outside.
    static constexpr QMargins NominalFrame{8, 34, 8, 8};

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
    void saveAll();
    std::array<WeekSheetPage *, 3> sheetPages() const { return {TabSheet2, TabSheet3, tabsheet6}; }

    WeekBook m_book;
    std::unique_ptr<DataFolder> m_folder;

    TPageControl *Tabber;
    QScrollArea *m_pageScroller = nullptr;
    MainPage *TabSheet1;
    WeekSheetPage *TabSheet2;
    WeekSheetPage *TabSheet3;
    WeekSheetPage *tabsheet6;
    ConfigurePage *TabSheet4;
    HelpPage *TabSheet5;
    TALStatusBar *stat;
    DayLabel *SHOWDAY;
    QLabel *statcap;
    QTimer *Timer1;
    // Tells a screen reader of changes away from the focus: the week score, the page in front.
    Announcer *m_announcer;

    QDateTime startstamp;
    std::array<QString, 7> daynames;
    bool m_shown = false;
    bool m_shutdownDone = false;
};

// The one main window of the program, from its creation until the program ends.
extern TForm1 *Form1;
