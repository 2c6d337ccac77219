#include "Mainform.h"

#include "controls/Gradlabl.h"
#include "model/AppError.h"
#include "model/Calendar.h"
#include "model/Clock.h"
#include "model/NumberText.h"
#include "model/ScoreText.h"
#include "model/TextLines.h"
#include "platform/Announcer.h"
#include "platform/EmiStringGrid.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/PageControl.h"
#include "platform/VivApplication.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/SheetFile.h"
#include "ui/ALStatusBar.h"
#include "ui/ConfigurePage.h"
#include "ui/DayLabel.h"
#include "ui/HelpPage.h"
#include "ui/MainPage.h"
#include "ui/MainformAccessible.h"
#include "ui/PageParts.h"
#include "ui/WeekSheetPage.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <algorithm>

TForm1 *Form1 = nullptr;

namespace {

constexpr int HintPause = 10;

} // namespace

using ErrorHandler::guarded;

TForm1::TForm1(const QString &dataDir, QWidget *parent)
    : TForm1(std::make_unique<DataFolder>(dataDir.isEmpty() ? QDir::currentPath() : dataDir), parent)
{
}

TForm1::TForm1(std::unique_ptr<DataFolder> folder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("Form1"));
    TForm1Accessible::install();
    // The program's own light palette, before any control exists, so every control inherits it.
    setPalette(Colors::palette());
    Fonts::registerFonts();
    setWindowTitle(QStringLiteral("Vivelta"));
    setFont(Fonts::arialBlack(16));
    resize(ClientWidth, ClientHeight);

    Tabber = new TPageControl(this);
    Tabber->setObjectName(QStringLiteral("Tabber"));
    Tabber->setGeometry(0, 0, ClientWidth, ClientHeight - StatusHeight);
    // Each page is built inside the window, so its tab order and its colours are the window's
    // from the start.
    TabSheet1 = new MainPage(m_book, Tabber);
    TabSheet2 = new WeekSheetPage(m_book, WeekBook::Sheet::Health, Tabber);
    TabSheet3 = new WeekSheetPage(m_book, WeekBook::Sheet::Indulgence, Tabber);
    tabsheet6 = new WeekSheetPage(m_book, WeekBook::Sheet::Exercise, Tabber);
    TabSheet4 = new ConfigurePage(m_book, Tabber);
    TabSheet5 = new HelpPage(Tabber);
    Tabber->addPage(TabSheet1, QStringLiteral("Main"));
    Tabber->addPage(TabSheet2, QStringLiteral("Healthy Food"));
    Tabber->addPage(TabSheet3, QStringLiteral("Indulgences"));
    Tabber->addPage(tabsheet6, QStringLiteral("Exercises"));
    Tabber->addPage(TabSheet4, QStringLiteral("Configure"));
    Tabber->addPage(TabSheet5, QStringLiteral("Help"));
    buildStatusBar();
    m_announcer = new Announcer(this);

    connectHandlers();
    TabSheet5->configureSpeedAdjustor();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start();

    // Hints disappear 2.5 seconds after they show.
    for (QWidget *control : findChildren<QWidget *>())
        if (!control->toolTip().isEmpty())
            control->setToolTipDuration(2500);

    // As created, the Configure page is in front; start-up brings Main forward.
    Tabber->setActivePage(TabSheet4);
    layoutClientArea();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildStatusBar()
{
    stat = new TALStatusBar(this);
    stat->setObjectName(QStringLiteral("stat"));
    stat->setFont(Fonts::arialBlack(21));
    stat->setBorderWidth(4);
    stat->setColor(Colors::clSilver);
    stat->setPanelWidths({200, 170, 151, 60});

    SHOWDAY = new DayLabel(stat);
    PageParts::setUpLabel(SHOWDAY, "SHOWDAY", Fonts::courierNew(32, true, true), Colors::clBlack, QPoint(4, 4));
    SHOWDAY->setText(QStringLiteral("Wednesday"));
    SHOWDAY->adjustSize();
    SHOWDAY->setToolTip(QStringLiteral("DoubleClick Here to Enable\nCalculate/Delete Buttons"));
    SHOWDAY->setAccessibleDescription(QStringLiteral("Day of the week"));
    SHOWDAY->installEventFilter(this);

    statcap = PageParts::label(stat, "statcap", Fonts::arialBlack(19), Colors::clBlack, QPoint(544, 8));
}

// The window's own controls; each page connects its own. Every event reaches its handler through
// the application's error handler.
void TForm1::connectHandlers()
{
    connect(Tabber, &TPageControl::changed, this, guarded([this] { TabberChange(); }));
    // Enter or Space on the day name, or its accessible action, does what the double-click does.
    connect(SHOWDAY, &DayLabel::activated, this, guarded([this] { SHOWDAYDblClick(); }));
    connect(&m_book, &WeekBook::calculated, m_announcer, [this](qint32 score) {
        m_announcer->announce(QStringLiteral("Week score %1").arg(scoreText(score)));
    });
}

void TForm1::layoutClientArea()
{
    QWidget *pageArea = m_pageScroller ? static_cast<QWidget *>(m_pageScroller) : Tabber;
    pageArea->setGeometry(0, 0, width(), height() - StatusHeight);
    stat->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
}

// The named entry points of the pages' events, as the user raises them; the pages connect them.
void TForm1::HealthSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    TabSheet2->selectCell(ACol, ARow, CanSelect);
}
void TForm1::HealthMouseUp() { TabSheet2->mouseUp(); }
void TForm1::HealthClick() { TabSheet2->click(); }
void TForm1::HbuttonClick() { TabSheet2->arm(); }
void TForm1::indulgeSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    TabSheet3->selectCell(ACol, ARow, CanSelect);
}
void TForm1::indulgeMouseUp() { TabSheet3->mouseUp(); }
void TForm1::indulgeClick() { TabSheet3->click(); }
void TForm1::indbuttonClick() { TabSheet3->arm(); }
void TForm1::exergridSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    tabsheet6->selectCell(ACol, ARow, CanSelect);
}
void TForm1::exergridMouseUp() { tabsheet6->mouseUp(); }
void TForm1::exergridClick() { tabsheet6->click(); }
void TForm1::exerbuttonClick() { tabsheet6->arm(); }
void TForm1::totaliseClick() { TabSheet1->calculate(); }
void TForm1::erase1Click() { TabSheet1->erase(); }
void TForm1::keeperKeyDown(int Key, Qt::KeyboardModifiers) { TabSheet4->keeperKeyDown(Key); }
void TForm1::SHOWDAYDblClick() { m_book.offerEndOfWeek(); }
void TForm1::twistAdjust(QObject *, int) { TabSheet5->followSpeedAdjustor(); }

void TForm1::Timer1Timer()
{
    // One reading of the clock, so the date and the time always agree, even at midnight.
    const QDateTime now = Clock::now();
    const QLocale locale = QLocale::system();
    stat->setPanelText(1, panelText(shortDateText(now.date(), locale)));
    stat->setPanelText(2, panelText(longTimeText(now.time(), locale)));
}

void TForm1::TabberChange()
{
    struct PageTexts
    {
        QWidget *page;
        const char *caption;
        const char *status;
    };
    const PageTexts pages[] = {
        {TabSheet1, "Vivelta <Main Screen>", "Calculate/Delete Buttons are Available at end of Week"},
        {TabSheet2, "Vivelta <Healthy Food>", "30 Points are Scored for Each Healthy Food Choice"},
        {TabSheet3, "Vivelta <Indulgences>", "20 Points are Deducted for Each Indulgence"},
        {TabSheet4, "Vivelta <Configure>", "Use Configure Page to Add or Subtract Items"},
        {TabSheet5, "Vivelta <Help>", "Scrolling Help Page"},
        {tabsheet6, "Vivelta <Exercises>", "50 Points are Scored for Each Exercise Taken"},
    };
    for (const PageTexts &texts : pages) {
        if (Tabber->activePage() != texts.page)
            continue;
        setWindowTitle(QString::fromLatin1(texts.caption));
        if (texts.page == TabSheet5)
            TabSheet5->restartScrolling();
        statcap->setText(QString::fromLatin1(texts.status));
        statcap->adjustSize();
        m_announcer->announce(QStringLiteral("%1. %2").arg(windowTitle(), statcap->text()));
        return;
    }
}

void TForm1::CentreMainPage()
{
    TabSheet1->centre(width() + FrameWidth);
}

void TForm1::placeOnScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    // Before the window has been shown the platform does not know its frame yet.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = NominalFrame;
    const QRect placed = placedGeometry(shownOn->availableGeometry(), size(), frame);
    if (placed.width() < ClientWidth || placed.height() < ClientHeight)
        scrollPages();
    setGeometry(placed);
}

// A screen too small for the window even at the smallest scale: the pages keep their layout and
// scroll, so every control can still be reached.
void TForm1::scrollPages()
{
    if (m_pageScroller)
        return;
    m_pageScroller = new QScrollArea(this);
    m_pageScroller->setObjectName(QStringLiteral("pageScroller"));
    m_pageScroller->setFrameShape(QFrame::NoFrame);
    m_pageScroller->setWidgetResizable(true);
    Tabber->setMinimumSize(ClientWidth, ClientHeight - StatusHeight);
    m_pageScroller->setWidget(Tabber);
    m_pageScroller->show();
    layoutClientArea();
}

QRect TForm1::placedGeometry(const QRect &available, const QSize &client, const QMargins &frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize fitting(std::max(1, std::min(client.width(), available.width() - frameSize.width())),
                        std::max(1, std::min(client.height(), available.height() - frameSize.height())));
    const QSize outer = fitting + frameSize;
    // Centred; a frame that still cannot fit starts at the area's top-left corner.
    const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    return QRect(QPoint(left + frame.left(), top + frame.top()), fitting);
}

void TForm1::placeRunningTotal()
{
    TabSheet4->placeRunningTotal(m_book.runningTotal());
}

void TForm1::applyStartupColours()
{
    TabSheet1->applyStartupColours();
    for (WeekSheetPage *page : sheetPages())
        page->applyStartupColours();
    TabSheet4->applyStartupColours();
    TabSheet5->applyStartupColours();
    stat->setColor(TabSheet2->grid()->color());
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        ErrorHandler::guard([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent *)
{
    // The pages follow the window's size and the status bar its width; nothing else moves.
    layoutClientArea();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SHOWDAY && event->type() == QEvent::MouseButtonDblClick) {
        // Only the left button's double-click counts.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ErrorHandler::guard([this] { SHOWDAYDblClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Start-up: everything the program stores is read here once, before the window shows. An error
// ends the sequence at the failing step; what the steps before it did stays done.
void TForm1::FormCreate()
{
    const QStringList names = dayNameList();
    std::copy(names.begin(), names.end(), daynames.begin());
    startstamp = Clock::now();
    statcap->setText(QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    statcap->adjustSize();
    SHOWDAY->setText(daynames.at(dayIndex(startstamp.date())));
    SHOWDAY->adjustSize();
    if (SHOWDAY->text() == QLatin1String("Sunday"))
        m_book.offerCalculate();

    using Sheet = WeekBook::Sheet;
    LoadGrid(m_book.sheet(Sheet::Indulgence), *m_folder, DataFiles::IndulgenceSheet);
    LoadGrid(m_book.sheet(Sheet::Health), *m_folder, DataFiles::HealthSheet);
    LoadGrid(m_book.sheet(Sheet::Exercise), *m_folder, DataFiles::ExerciseSheet);
    m_book.setItemList(Sheet::Exercise, editorText(m_folder->readText(DataFiles::ExerciseItems)));
    const QString runningTotalFile = editorText(m_folder->readText(DataFiles::RunningTotal));
    m_book.setRunningTotalFile(runningTotalFile);
    try {
        m_book.setRunningTotal(textToNumber(splitLines(runningTotalFile).value(0)));
    } catch (...) {
        m_folder->markFailed(DataFiles::RunningTotal);
        throw;
    }
    placeRunningTotal();
    m_book.sortItemList(Sheet::Exercise);
    m_book.setItemList(Sheet::Health, editorText(m_folder->readText(DataFiles::HealthItems)));
    m_book.sortItemList(Sheet::Health);
    m_book.setItemList(Sheet::Indulgence, editorText(m_folder->readText(DataFiles::IndulgenceItems)));
    m_book.sortItemList(Sheet::Indulgence);
    m_book.totals()->setEntries(splitLines(m_folder->readText(DataFiles::Totals)));
    TabSheet1->Gcap()->setCaption(scoreText(m_book.weekScore()));

    if (VivApplication *app = VivApplication::instance()) {
        app->setHintPause(HintPause);
        app->setTitle(QStringLiteral("Vivelta"));
    }
    for (WeekSheetPage *page : sheetPages())
        ParkGrid(page->grid());
    setWindowTitle(QStringLiteral("Vivelta <Main Screen>"));
    Tabber->setActivePage(TabSheet1);
    applyStartupColours();
    for (WeekSheetPage *page : sheetPages())
        page->widenTitleColumn();
    for (WeekSheetPage *page : sheetPages())
        page->fitArmingButton();
    CentreMainPage();
    for (Sheet sheet : WeekBook::Sheets)
        m_book.disarm(sheet);
}

void TForm1::FormShow()
{
    using Sheet = WeekBook::Sheet;
    const std::pair<Sheet, QString> files[] = {{Sheet::Health, DataFiles::HealthSheet},
                                               {Sheet::Indulgence, DataFiles::IndulgenceSheet},
                                               {Sheet::Exercise, DataFiles::ExerciseSheet}};
    // The rows beyond are dropped here: the file that held them is kept whole in the history.
    for (const auto &[sheet, file] : files) {
        if (m_book.sheet(sheet).rowCount() > 101)
            m_folder->markDroppedRows(file);
    }
    for (WeekSheetPage *page : sheetPages())
        page->grid()->setRowCount(101);
}

// Shutdown: everything goes back to its file, once, whichever way the program ends.
void TForm1::FormDestroy()
{
    if (m_shutdownDone)
        return;
    m_shutdownDone = true;
    // The files are written one after another and put in place together at the end. However far
    // the saves get, what was written before an error still goes in place; the error reported is
    // the first.
    m_folder->beginBatch();
    try {
        saveAll();
    } catch (...) {
        try {
            m_folder->commit();
        } catch (const AppError &) {
        }
        throw;
    }
    m_folder->commit();
}

void TForm1::saveAll()
{
    using Sheet = WeekBook::Sheet;
    const QString runningTotalFile = m_book.runningTotalFile();
    m_folder->saveText(DataFiles::Totals, listFileText(m_book.totals()->entries()));
    m_folder->saveText(DataFiles::HealthItems, m_book.itemList(Sheet::Health));
    m_folder->saveText(DataFiles::IndulgenceItems, m_book.itemList(Sheet::Indulgence));
    m_folder->saveText(DataFiles::ExerciseItems, m_book.itemList(Sheet::Exercise));
    m_folder->saveText(DataFiles::RunningTotal, runningTotalFile);
    SaveGrid(m_book.sheet(Sheet::Health), *m_folder, DataFiles::HealthSheetWritten);
    SaveGrid(m_book.sheet(Sheet::Indulgence), *m_folder, DataFiles::IndulgenceSheet);
    SaveGrid(m_book.sheet(Sheet::Exercise), *m_folder, DataFiles::ExerciseSheet);
}
