#pragma once

#include "storage/DataFolder.h"
#include "ui/SheetMarking.h"

#include <QDateTime>
#include <QWidget>
#include <QStringList>
#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QTimer;
class TAdjustor;
class TALStatusBar;
class TColorButton;
class TListBox;
class TEmiStringGrid;
class TGradLabel;
class PictureBox;
class TktMultiBevel;
class TMemo;
class TPageControl;
class TPJHotLabel;
class TScrollingCredits;
class TShape;

// The main window: six pages (Main, the three week sheets, Configure, Help), a status bar with the
// day, date, time and a status text, and the one-second clock. It holds everything the user changes
// while the program runs; start-up reads the data files into it and shutdown writes them back.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The data files live in dataDir (the current directory when the program runs).
    explicit TForm1(const QString &dataDir = QString(), QWidget *parent = nullptr);
    // The data files live in a folder the program has already opened and taken for itself.
    explicit TForm1(std::unique_ptr<DataFolder> folder, QWidget *parent = nullptr);
    ~TForm1() override;

    // The start-up and shutdown sequences; an error ends the sequence at the failing step.
    void FormCreate();
    void FormDestroy();
    void FormShow();
    bool shutdownDone() const { return m_shutdownDone; }

    // Page changes made by the user.
    void TabberChange();
    // Lays out the Main page's controls on the window's outer width.
    void CentreMainPage();

    // Handlers of the controls' events; public so a test can raise them as the user would.
    void HealthSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void HealthMouseUp();
    void HealthClick();
    void HbuttonClick();
    void erase1Click();
    void Timer1Timer();
    void SHOWDAYDblClick();
    void indulgeClick();
    void indulgeMouseUp();
    void indulgeSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void indbuttonClick();
    void exergridSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void exergridMouseUp();
    void exergridClick();
    void exerbuttonClick();
    void totaliseClick();
    void keeperKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void twistAdjust(QObject *Sender, int Position);

    // The window's client size as laid out, and the frame width the window manager is taken to add
    // (its real width is not known before the window is shown).
    static constexpr int ClientWidth = 1169;
    static constexpr int ClientHeight = 650;
    static constexpr int FrameWidth = 16;
    static constexpr int StatusHeight = 48;

    TPageControl *Tabber;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QWidget *TabSheet3;
    QWidget *tabsheet6;
    QWidget *TabSheet4;
    QWidget *TabSheet5;
    TGradLabel *title;
    TShape *sh1;
    TEmiStringGrid *Health;
    TShape *sh2;
    TColorButton *Hbutton;
    TGradLabel *Gcap;
    TMemo *Memhealth;
    TMemo *Memindulge;
    TMemo *Memexercise;
    TMemo *cfigmemo;
    TALStatusBar *stat;
    QTimer *Timer1;
    QLabel *SHOWDAY;
    TColorButton *totalise;
    TColorButton *erase1;
    TEmiStringGrid *indulge;
    TColorButton *indbutton;
    TShape *sh3;
    TShape *sh4;
    TShape *sh5;
    TShape *sh6;
    TEmiStringGrid *exergrid;
    TColorButton *exerbutton;
    TListBox *keeper;
    TktMultiBevel *surround;
    TListBox *lister;
    TScrollingCredits *helper;
    QLabel *statcap;
    TShape *Shape1;
    TMemo *hmem;
    TMemo *imem;
    TShape *Shape2;
    TMemo *emem;
    TShape *Shape3;
    TShape *Shape4;
    TShape *spdshape;
    TPJHotLabel *PJHotLabel1;
    PictureBox *Image1;
    PictureBox *Image2;
    TGradLabel *runcap;
    TGradLabel *title2;
    TGradLabel *title3;
    TShape *Shape5;
    TShape *Shape6;
    QLabel *locate;
    QLabel *locatea;
    QLabel *locateb;
    TAdjustor *twist;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool healtharmed = false;
    bool indulgearmed = false;
    bool exerarmed = false;
    QDateTime startstamp;
    std::array<QString, 7> daynames;
    qint32 weekscore = 0;
    qint32 runtotal = 0;

    void buildMainPage();
    void buildSheetPage(QWidget *page, TShape *&background, TShape *&blackBox, QLabel *&location,
                        TEmiStringGrid *&sheet, TColorButton *&button, int buttonLeft, TMemo *&instructions,
                        const QStringList &instructionLines);
    void buildConfigurePage();
    void buildHelpPage();
    void buildStatusBar();
    void layoutClientArea();
    using Handler = void (TForm1::*)();
    using SelectCellHandler = void (TForm1::*)(QObject *, int, int, bool &);
    // Wires one week sheet and its arming button to their named handlers.
    void connectSheet(TEmiStringGrid *sheet, TColorButton *button, SelectCellHandler selectCell, Handler mouseUp,
                      Handler click, Handler arm);
    void describeForScreenReaders();

    // Start-up's steps on the window itself.
    void placeRunTotal();
    void applyStartupColours();
    void SortItemList(TMemo *editor, TEmiStringGrid *sheet);
    void showRunTotal();
    void appendTotal(const QString &entry);

    SheetMarking marking(const TEmiStringGrid *sheet);

    std::unique_ptr<DataFolder> m_folder;
    bool m_shown = false;
    bool m_shutdownDone = false;
};

// The one main window of the program, from its creation until the program ends.
extern TForm1 *Form1;
