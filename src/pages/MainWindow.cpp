#include "MainWindow.h"

#include "controls/GradientLabel.h"
#include "model/Calendar.h"
#include "model/Clock.h"
#include "model/ScoreText.h"
#include "model/WeekScore.h"
#include "platform/Announcer.h"
#include "platform/StringGrid.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/PageControl.h"
#include "platform/VivApplication.h"
#include "pages/StatusBar.h"
#include "pages/ConfigurePage.h"
#include "pages/DayLabel.h"
#include "pages/HelpPage.h"
#include "pages/MainPage.h"
#include "pages/MainWindowAccessible.h"
#include "pages/PageParts.h"
#include "pages/WeekSheetPage.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int HintPause = 10;

} // namespace

using ErrorHandler::guarded;

MainWindow::MainWindow(WeekBook &book, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_book(book)
{
    setObjectName(QStringLiteral("Form1"));
    MainWindowAccessible::install();
    // The program's own light palette, before any control exists, so every control inherits it.
    setPalette(Colors::palette());
    Fonts::registerFonts();
    setWindowTitle(QStringLiteral("Vivelta"));
    setAccessibleDescription(QStringLiteral("%1 opens the Week window, where the week's sheets are ordinary tables")
                                 .arg(PageParts::weekWindowKey().toString(QKeySequence::NativeText)));
    setFont(Fonts::arialBlack(16));
    resize(ClientWidth, ClientHeight);

    Tabber = new PageControl(this);
    Tabber->setObjectName(QStringLiteral("Tabber"));
    Tabber->setGeometry(0, 0, ClientWidth, ClientHeight - StatusHeight);
    // Each page is built inside the window, so its tab order and its colours are the window's
    // from the start.
    m_mainPage = new MainPage(m_book, Tabber);
    m_healthPage = new WeekSheetPage(m_book, WeekBook::Sheet::Health, Tabber);
    m_indulgencePage = new WeekSheetPage(m_book, WeekBook::Sheet::Indulgence, Tabber);
    m_exercisePage = new WeekSheetPage(m_book, WeekBook::Sheet::Exercise, Tabber);
    m_configurePage = new ConfigurePage(m_book, Tabber);
    m_helpPage = new HelpPage(Tabber);
    Tabber->addPage(m_mainPage, QStringLiteral("Main"));
    Tabber->addPage(m_healthPage, QStringLiteral("Healthy Food"));
    Tabber->addPage(m_indulgencePage, QStringLiteral("Indulgences"));
    Tabber->addPage(m_exercisePage, QStringLiteral("Exercises"));
    Tabber->addPage(m_configurePage, QStringLiteral("Configure"));
    Tabber->addPage(m_helpPage, QStringLiteral("Help"));
    buildStatusBar();
    m_announcer = new Announcer(this);

    connectHandlers();
    m_helpPage->configureSpeedAdjustor();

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
    Tabber->setActivePage(m_configurePage);
    layoutClientArea();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildStatusBar()
{
    stat = new StatusBar(this);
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
    SHOWDAY->setAccessibleDescription(
        QStringLiteral("Day of the week. Enter, Space or a double-click enables Calculate and Delete before Sunday"));
    SHOWDAY->installEventFilter(this);

    statcap = PageParts::label(stat, "statcap", Fonts::arialBlack(19), Colors::clBlack, QPoint(544, 8));
    stat->keepWhole(statcap);
}

// The window's own controls; each page connects its own. Every event reaches its handler through
// the application's error handler.
void MainWindow::connectHandlers()
{
    connect(Tabber, &PageControl::changed, this, guarded([this] { TabberChange(); }));
    // Enter or Space on the day name, or its accessible action, does what the double-click does.
    connect(SHOWDAY, &DayLabel::activated, this, [this] { offerEndOfWeek(); });
    // The sheets' keys give nearly every key a meaning; Alt+W only ever sent a parked sheet to its
    // last cell, as a hundred other keys do.
    auto *weekKey = new QShortcut(PageParts::weekWindowKey(), this);
    connect(weekKey, &QShortcut::activated, this, [this] { emit weekWindowRequested(std::nullopt); });
    for (WeekSheetPage *page : sheetPages()) {
        connect(page, &WeekSheetPage::weekWindowRequested, this,
                [this, page] { emit weekWindowRequested(page->sheet()); });
    }
    connect(m_configurePage, &ConfigurePage::weekWindowRequested, this,
            [this] { emit weekWindowRequested(std::nullopt); });
}

void MainWindow::layoutClientArea()
{
    Tabber->setGeometry(0, 0, width(), height() - StatusHeight);
    stat->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
}

void MainWindow::Timer1Timer()
{
    // One reading of the clock, so the date and the time always agree, even at midnight.
    const QDateTime now = Clock::now();
    const QLocale locale = QLocale::system();
    stat->setPanelText(1, panelText(shortDateText(now.date(), locale)));
    stat->setPanelText(2, panelText(longTimeText(now.time(), locale)));
}

void MainWindow::TabberChange()
{
    struct PageTexts
    {
        QWidget *page;
        const char *caption;
        QString status;
    };
    // The sheets' texts tell the points their marks earn.
    const PageTexts pages[] = {
        {m_mainPage, "Vivelta <Main Screen>", QStringLiteral("Calculate/Delete Buttons are Available at end of Week")},
        {m_healthPage, "Vivelta <Healthy Food>",
         QStringLiteral("%1 Points are Scored for Each Healthy Food Choice").arg(HealthPointsPerMark)},
        {m_indulgencePage, "Vivelta <Indulgences>",
         QStringLiteral("%1 Points are Deducted for Each Indulgence").arg(-IndulgencePointsPerMark)},
        {m_configurePage, "Vivelta <Configure>", QStringLiteral("Use Configure Page to Add or Subtract Items")},
        {m_helpPage, "Vivelta <Help>", QStringLiteral("Scrolling Help Page")},
        {m_exercisePage, "Vivelta <Exercises>",
         QStringLiteral("%1 Points are Scored for Each Exercise Taken").arg(ExercisePointsPerMark)},
    };
    for (const PageTexts &texts : pages) {
        if (Tabber->activePage() != texts.page)
            continue;
        setWindowTitle(QString::fromLatin1(texts.caption));
        if (texts.page == m_helpPage)
            m_helpPage->restartScrolling();
        statcap->setText(texts.status);
        statcap->adjustSize();
        m_announcer->announce(QStringLiteral("%1. %2").arg(windowTitle(), statcap->text()));
        return;
    }
}

void MainWindow::CentreMainPage()
{
    m_mainPage->centre(width() + FrameWidth);
}

void MainWindow::placeOnScreen()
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
// scroll under the tabs, so every control can still be reached; the tabs and the status bar stay.
void MainWindow::scrollPages()
{
    Tabber->keepPageSize();
}

QRect MainWindow::placedGeometry(const QRect &available, const QSize &client, const QMargins &frame)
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

// The buttons change on another page, away from the focus: a screen reader is told.
void MainWindow::offerEndOfWeek()
{
    const bool offered = m_book.canCalculate() && m_book.canDelete();
    m_book.offerEndOfWeek();
    m_announcer->announce(offered ? QStringLiteral("Calculate and Delete are already enabled")
                                  : QStringLiteral("Calculate and Delete are enabled"));
}

void MainWindow::placeRunningTotal()
{
    m_configurePage->placeRunningTotal(m_book.runningTotal());
}

void MainWindow::applyStartupColours()
{
    m_mainPage->applyStartupColours();
    for (WeekSheetPage *page : sheetPages())
        page->applyStartupColours();
    m_configurePage->applyStartupColours();
    m_helpPage->applyStartupColours();
    stat->setColor(m_healthPage->grid()->color());
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        ErrorHandler::guard([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    // The pages follow the window's size and the status bar its width; nothing else moves.
    layoutClientArea();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SHOWDAY && event->type() == QEvent::MouseButtonDblClick) {
        // Only the left button's double-click counts.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            offerEndOfWeek();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Start-up: the stored week is read here once, before the window shows. An error ends the sequence
// at the failing step; what the steps before it did stays done.
void MainWindow::FormCreate(const StoredWeek &stored)
{
    startstamp = Clock::now();
    statcap->setText(QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    statcap->adjustSize();
    SHOWDAY->setText(dayName(startstamp.date()));
    SHOWDAY->adjustSize();
    m_book.startOn(startstamp.date());

    if (stored.readSheetsAndRunningTotal)
        stored.readSheetsAndRunningTotal();
    placeRunningTotal();
    if (stored.readListsAndTotals)
        stored.readListsAndTotals();
    m_mainPage->Gcap()->setCaption(scoreText(m_book.weekScore()));

    if (VivApplication *app = VivApplication::instance()) {
        app->setHintPause(HintPause);
        app->setTitle(QStringLiteral("Vivelta"));
    }
    for (WeekSheetPage *page : sheetPages())
        page->grid()->sheet().park();
    setWindowTitle(QStringLiteral("Vivelta <Main Screen>"));
    Tabber->setActivePage(m_mainPage);
    applyStartupColours();
    for (WeekSheetPage *page : sheetPages())
        page->widenTitleColumn();
    for (WeekSheetPage *page : sheetPages())
        page->fitArmingButton();
    CentreMainPage();
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        m_book.disarm(sheet);
}

void MainWindow::FormShow()
{
    m_book.showRows();
}
