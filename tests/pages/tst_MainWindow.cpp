// The main window as laid out: page changes, start-up colours and the status bar's labels.

#include "common/DataFolderBuilder.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "controls/Adjustor.h"
#include "controls/GradientLabel.h"
#include "controls/MultiBevelFrame.h"
#include "platform/ColorButton.h"
#include "platform/StringGrid.h"
#include "platform/Memo.h"
#include "platform/PageControl.h"
#include "platform/TextScroller.h"
#include "platform/Shape.h"
#include "pages/StatusBar.h"
#include "common/StartedWindow.h"
#include "common/Named.h"

#include "platform/ListBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

class TestMainform : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void asCreated();
    void textBoxesAsFirstShown();
    void userPageChangeSetsCaptionAndStatus_data();
    void userPageChangeSetsCaptionAndStatus();
    void programPageChangeRunsNoHandler();
    void resizingMovesOnlyThePagesAndStatusBar();
    void controlsHaveAccessibleNames();
    void captionsFitTheirLabels();
    void locationLabelShowsTheWholeText();
    void ctrlTabStepsThroughThePages();
    void ctrlTabChangesThePageFromASheet_data();
    void ctrlTabChangesThePageFromASheet();
    void tabOrderFollowsTheLayout_data();
    void tabOrderFollowsTheLayout();
    void backToMainRestoresStartupTexts();
    void helpPageStartsScrollingFromBelow();
    void twistSetsTheScrollInterval();
    void startupColours();
    void windowPixels();
    void placedGeometryKeepsTheFrameOnTheArea_data();
    void placedGeometryKeepsTheFrameOnTheArea();
    void placeOnScreenFitsTheScreen();
    void pagesScrollInAShrunkWindow();
    void statusHintStaysWholeInANarrowWindow();
    void windowShowsTheProgramsIcon();

private:
    void startFromFullFolder();
    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestMainform::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    m_dir = std::make_unique<QTemporaryDir>();
    m_form = std::make_unique<StartedWindow>(m_dir->path());
}

void TestMainform::startFromFullFolder()
{
    const QString dir = m_dir->path();
    const QByteArray sheet = DataFolderBuilder::sheetFile({}, 2);
    DataFolderBuilder().file("indsave.txt", sheet).file("hfood.txt", sheet).file("EXEsave.txt", sheet).write(dir);
    m_form = std::make_unique<StartedWindow>(dir);
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
}

void TestMainform::asCreated()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta"));
    QCOMPARE(m_form->size(), QSize(1169, 650));
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet4"));
    QCOMPARE(c<PageControl>("Tabber")->count(), 6);
    QCOMPARE(c<QWidget>("TabSheet1")->size(), QSize(1161, 564));
    QCOMPARE(c<StatusBar>("stat")->geometry(), QRect(0, 602, 1169, 48));
    QCOMPARE(c<QLabel>("SHOWDAY")->text(), QStringLiteral("Wednesday"));
    QCOMPARE(c<QLabel>("statcap")->text(), QString());
    QVERIFY(!c<ColorButton>("totalise")->isEnabled());
    QVERIFY(!c<ColorButton>("erase1")->isEnabled());
}

void TestMainform::textBoxesAsFirstShown()
{
    // The text boxes are made when their page is first shown; Configure is in front as created.
    QVERIFY(!m_form->findChild<Memo *>(QStringLiteral("Memhealth")));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(c<Memo>("Memhealth")->geometry().bottom() - c<QWidget>("TabSheet4")->height() + 1, 13);
    for (const char *page : {"TabSheet2", "TabSheet3", "tabsheet6"})
        c<PageControl>("Tabber")->setActivePage(c<QWidget>(page));
    QCOMPARE(c<Memo>("hmem")->toPlainText().split('\n').value(2), QStringLiteral("Click into Cell that"));
    QCOMPARE(c<Memo>("imem")->toPlainText().split('\n').value(2), QStringLiteral("Click into Cell that "));
    QCOMPARE(c<Memo>("emem")->toPlainText().split('\n').value(3), QStringLiteral("Intersects Day Column "));
    QCOMPARE(c<Memo>("hmem")->geometry(), QRect(864, 16, 265, 449));
}

void TestMainform::userPageChangeSetsCaptionAndStatus_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("Main") << 0 << "Vivelta <Main Screen>" << "Calculate/Delete Buttons are Available at end of Week";
    QTest::newRow("Healthy Food") << 1 << "Vivelta <Healthy Food>"
                                  << "30 Points are Scored for Each Healthy Food Choice";
    QTest::newRow("Indulgences") << 2 << "Vivelta <Indulgences>" << "20 Points are Deducted for Each Indulgence";
    QTest::newRow("Exercises") << 3 << "Vivelta <Exercises>" << "50 Points are Scored for Each Exercise Taken";
    QTest::newRow("Help") << 5 << "Vivelta <Help>" << "Scrolling Help Page";
}

void TestMainform::userPageChangeSetsCaptionAndStatus()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    m_form->show();
    QTabBar *tabs = c<PageControl>("Tabber")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    QCOMPARE(c<PageControl>("Tabber")->activeIndex(), page);
    QCOMPARE(m_form->windowTitle(), caption);
    QCOMPARE(c<QLabel>("statcap")->text(), status);

    // A click on the tab already in front changes nothing.
    m_form->setWindowTitle(QStringLiteral("unchanged"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("unchanged"));
}

void TestMainform::programPageChangeRunsNoHandler()
{
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet2"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta"));
    QCOMPARE(c<QLabel>("statcap")->text(), QString());
}

void TestMainform::resizingMovesOnlyThePagesAndStatusBar()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->resize(1300, 700);
    QTRY_COMPARE(c<StatusBar>("stat")->geometry(), QRect(0, 652, 1300, 48));
    QCOMPARE(c<PageControl>("Tabber")->size(), QSize(1300, 652));
    QCOMPARE(c<Shape>("sh4")->size(), c<QWidget>("TabSheet4")->size());
    QCOMPARE(c<ListBox>("keeper")->pos(), QPoint(792, 8));
}

void TestMainform::controlsHaveAccessibleNames()
{
    QCOMPARE(c<StringGrid>("Health")->accessibleName(), QStringLiteral("Healthy Food sheet"));
    QCOMPARE(c<ListBox>("keeper")->accessibleName(), QStringLiteral("Weekly totals"));
    QCOMPARE(c<GradientLabel>("Gcap")->accessibleName(), QStringLiteral("000000"));
    QCOMPARE(c<ColorButton>("totalise")->toolTipDuration(), 2500);
}

void TestMainform::captionsFitTheirLabels()
{
    // The caption starts one pixel in and its shadow lies ShadowDeep further; nothing may be clipped.
    for (GradientLabel *label : {c<GradientLabel>("title"), c<GradientLabel>("Gcap"), c<GradientLabel>("runcap"), c<GradientLabel>("title2"), c<GradientLabel>("title3")}) {
        const QFontMetrics metrics(label->font());
        const int deep = label->shadowDeep();
        QVERIFY2(1 + metrics.horizontalAdvance(label->caption()) + 1 + deep <= label->width(),
                 qPrintable(label->caption()));
        QVERIFY2(1 + metrics.height() + deep <= label->height(), qPrintable(label->caption()));
    }
    // The day label is sized to its text, "Wednesday" as created, and stays within its panel.
    const QSize day = c<QLabel>("SHOWDAY")->size();
    QVERIFY2(qAbs(day.width() - 171) <= 6 && qAbs(day.height() - 36) <= 4,
             qPrintable(QStringLiteral("%1 x %2").arg(day.width()).arg(day.height())));
    QVERIFY(c<QLabel>("SHOWDAY")->geometry().right() < 200);
    const QFontMetrics status(c<QLabel>("statcap")->font());
    QVERIFY(544 + status.horizontalAdvance(QStringLiteral("Calculate/Delete Buttons are Available at end of Week"))
            <= m_form->width());
}

void TestMainform::locationLabelShowsTheWholeText()
{
    m_form->FormShow();
    c<StringGrid>("Health")->setSelection(QRect(QPoint(7, 100), QPoint(7, 100)));
    emit c<StringGrid>("Health")->clicked();
    QCOMPARE(c<QLabel>("locate")->text(), QStringLiteral("Column 8,Row 101"));
    QVERIFY(c<QLabel>("locate")->width() >= c<QLabel>("locate")->fontMetrics().horizontalAdvance(c<QLabel>("locate")->text()));
    QCOMPARE(c<QLabel>("locate")->pos(), QPoint(876, 483));
}

void TestMainform::ctrlTabStepsThroughThePages()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet5"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta <Help>"));
    QTest::keyClick(m_form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("TabSheet4"));
    QTest::keyClick(m_form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(c<PageControl>("Tabber")->activePage(), c<QWidget>("tabsheet6"));
}

void TestMainform::ctrlTabChangesThePageFromASheet_data()
{
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("sheet focused") << false;
    QTest::newRow("in-place editor focused") << true;
}

// The sheet keeps Tab for its cells, but Ctrl+Tab and Ctrl+Shift+Tab still turn the pages, from
// the sheet and from its in-place editor alike.
void TestMainform::ctrlTabChangesThePageFromASheet()
{
    QFETCH(bool, editorOpen);
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto *tabber = c<PageControl>("Tabber");
    auto *grid = c<StringGrid>("indulge");
    auto focusSheet = [&] {
        tabber->setActivePage(c<QWidget>("TabSheet3"));
        grid->setFocus(Qt::OtherFocusReason);
        if (editorOpen)
            QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->inplaceEditor()->hasFocus(), editorOpen);
    };
    focusSheet();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabber->activePage(), c<QWidget>("tabsheet6"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta <Exercises>"));
    focusSheet();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabber->activePage(), c<QWidget>("TabSheet2"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Vivelta <Healthy Food>"));
}

void TestMainform::tabOrderFollowsTheLayout_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("forward");
    QTest::addColumn<QStringList>("backward");
    // The sheets keep Tab and Shift+Tab for their cells, so a walk ends on reaching one. The day
    // name on the status bar, under every page, comes after the page's controls.
    QTest::newRow("Main") << 0 << QStringList{"totalise", "erase1", "PJHotLabel1", "SHOWDAY"}
                          << QStringList{"SHOWDAY", "PJHotLabel1", "erase1", "totalise"};
    QTest::newRow("Healthy Food") << 1 << QStringList{"Health"} << QStringList{"SHOWDAY", "hmem", "Hbutton", "Health"};
    QTest::newRow("Indulgences") << 2 << QStringList{"indulge"}
                                 << QStringList{"SHOWDAY", "imem", "indbutton", "indulge"};
    QTest::newRow("Exercises") << 3 << QStringList{"exergrid"}
                               << QStringList{"SHOWDAY", "emem", "exerbutton", "exergrid"};
    // The running total and the help text are stops of their own, so that a screen reader reads them.
    QTest::newRow("Configure") << 4
                               << QStringList{"Memhealth", "Memindulge", "Memexercise", "keeper", "runcapStop", "SHOWDAY"}
                               << QStringList{"SHOWDAY", "runcapStop", "keeper", "Memexercise", "Memindulge", "Memhealth"};
    QTest::newRow("Help") << 5 << QStringList{"helper", "FEdit", "SHOWDAY"} << QStringList{"SHOWDAY", "FEdit", "helper"};
}

// From the tabs, Tab and Shift+Tab visit the page's controls in the order of its layout, and come
// back to the tabs; hidden controls are never reached.
void TestMainform::tabOrderFollowsTheLayout()
{
    QFETCH(int, page);
    QFETCH(QStringList, forward);
    QFETCH(QStringList, backward);
    m_form->FormShow();
    m_form->book().offerEndOfWeek(); // Calculate and Delete enabled
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto *tabber = c<PageControl>("Tabber");
    tabber->setActiveIndex(page);
    auto walk = [&](bool ahead) {
        tabber->tabBar()->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            QWidget *from = QApplication::focusWidget();
            if (ahead)
                QTest::keyClick(from, Qt::Key_Tab);
            else
                QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget *to = QApplication::focusWidget();
            if (to == tabber->tabBar() || qobject_cast<StringGrid *>(from))
                break;
            visited << to->objectName();
        }
        return visited;
    };
    QCOMPARE(walk(true), forward);
    QCOMPARE(walk(false), backward);
}

void TestMainform::backToMainRestoresStartupTexts()
{
    startFromFullFolder();
    const QString caption = m_form->windowTitle();
    const QString status = c<QLabel>("statcap")->text();
    m_form->show();
    QTabBar *tabs = c<PageControl>("Tabber")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(m_form->windowTitle(), caption);
    QCOMPARE(c<QLabel>("statcap")->text(), status);
}

void TestMainform::helpPageStartsScrollingFromBelow()
{
    QVERIFY(!c<TextScroller>("helper")->animate());
    m_form->show();
    QTabBar *tabs = c<PageControl>("Tabber")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    QVERIFY(c<TextScroller>("helper")->animate());
    const int start = c<TextScroller>("helper")->scrollOffset();
    QVERIFY(start > c<TextScroller>("helper")->height());
    c<TextScroller>("helper")->step();
    c<TextScroller>("helper")->step();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
    QCOMPARE(c<TextScroller>("helper")->scrollOffset(), start);
}

void TestMainform::twistSetsTheScrollInterval()
{
    QCOMPARE(c<TextScroller>("helper")->interval(), 10u);
    c<Adjustor>("twist")->setPosition(55);
    QCOMPARE(c<TextScroller>("helper")->interval(), 55u);
}

void TestMainform::startupColours()
{
    ErrorHandler::guard([&] { m_form->FormCreate(); }); // stops at the first file
    QCOMPARE(c<Shape>("sh1")->brushColor(), Colors::clWhite);
    // Only the steps after the last file give the window its colours.
    startFromFullFolder();
    using namespace Colors;
    QCOMPARE(c<GradientLabel>("title")->fontColor(), PageColor);
    QCOMPARE(c<Shape>("sh4")->brushColor(), PageColor);
    QCOMPARE(c<Shape>("Shape5")->brushColor(), clBlack);
    m_form->show(); // the Configure page's text boxes are made when it is first shown
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet4"));
    QCOMPARE(c<Memo>("Memexercise")->color(), PageColor);
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet3"));
    QCOMPARE(c<Memo>("imem")->color(), PageColor);
    QCOMPARE(c<TextScroller>("helper")->backgroundColor(), PageColor);
    QCOMPARE(c<StringGrid>("indulge")->color(), PageColor);
    QCOMPARE(c<StringGrid>("exergrid")->fixedColor(), TitleCellColor);
    QCOMPARE(c<MultiBevelFrame>("surround")->color(), PageColor);
    QCOMPARE(c<ColorButton>("totalise")->color(), PageColor);
    QCOMPARE(c<ColorButton>("erase1")->color(), PageColor);
    QCOMPARE(c<StatusBar>("stat")->color(), PageColor);
    QCOMPARE(c<ColorButton>("Hbutton")->color(), clMaroon);
    QCOMPARE(c<GradientLabel>("Gcap")->fontColor(), clYellow);
}

void TestMainform::windowPixels()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet2"));
    const QImage shot = m_form->grab().toImage();
    const QPoint page = c<QWidget>("TabSheet2")->mapTo(m_form.get(), QPoint(0, 0));
    // The black box behind the instructions, and the maroon arming button.
    QCOMPARE(shot.pixelColor(page + QPoint(1133, 10)), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(page + QPoint(300, 496)), QColor(128, 0, 0));
    // The fuchsia page colour as created.
    QCOMPARE(shot.pixelColor(page + QPoint(1150, 550)), QColor(255, 0, 255));
}

void TestMainform::placedGeometryKeepsTheFrameOnTheArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("placed");
    const QMargins nominal = MainWindow::NominalFrame;
    // The outer frame, 1185 x 692, centred.
    QTest::newRow("fits") << QRect(0, 0, 1600, 1000) << nominal << QRect(215, 188, 1169, 650);
    QTest::newRow("panel along the top") << QRect(0, 32, 1600, 968) << nominal << QRect(215, 204, 1169, 650);
    QTest::newRow("second screen") << QRect(1600, 0, 1280, 1024) << nominal << QRect(1655, 200, 1169, 650);
    QTest::newRow("frame the platform knows") << QRect(0, 0, 1600, 1000) << QMargins(1, 24, 1, 1)
                                              << QRect(215, 186, 1169, 650);
    // A 1600 x 1000 screen at scale factors 2 and 1.5: shrunk until the frame fills the area, the
    // title bar at its top edge rather than above it.
    QTest::newRow("scale 2") << QRect(0, 0, 800, 500) << nominal << QRect(8, 34, 784, 458);
    QTest::newRow("scale 1.5") << QRect(0, 0, 1067, 667) << nominal << QRect(8, 34, 1051, 625);
    QTest::newRow("narrow only") << QRect(0, 0, 1000, 1000) << nominal << QRect(8, 188, 984, 650);
    QTest::newRow("smaller than the frame") << QRect(50, 60, 10, 10) << nominal << QRect(58, 94, 1, 1);
}

void TestMainform::placedGeometryKeepsTheFrameOnTheArea()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, placed);
    QCOMPARE(MainWindow::placedGeometry(available, QSize(1169, 650), frame), placed);
}

// The offscreen screen is 800 x 600: the window shrinks so that its whole frame lies on it.
void TestMainform::placeOnScreenFitsTheScreen()
{
    const QRect area = m_form->screen()->availableGeometry();
    m_form->placeOnScreen();
    const QRect outer = m_form->geometry().marginsAdded(MainWindow::NominalFrame);
    QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    QCOMPARE(m_form->size(), QSize(qMin(1169, area.width() - 16), qMin(650, area.height() - 42)));
    // The pages and the status bar follow the window's size.
    QCOMPARE(c<StatusBar>("stat")->geometry().bottom(), m_form->height() - 1);
}

// On a screen too small even at the smallest scale (the offscreen screen is 800 x 600) the pages
// keep their layout and scroll inside the frame, so the arming button can still be reached; the
// tabs and the status bar stay in place, and the scroller is no keyboard stop of its own.
void TestMainform::pagesScrollInAShrunkWindow()
{
    startFromFullFolder();
    QVERIFY(!m_form->findChild<QScrollArea *>());
    m_form->placeOnScreen();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    auto *scroller = m_form->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    QVERIFY(scroller);
    QCOMPARE(scroller->geometry(), QRect(4, 34, m_form->width() - 8, m_form->height() - 48 - 38));
    QCOMPARE(scroller->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c<PageControl>("Tabber")->geometry(), QRect(0, 0, m_form->width(), m_form->height() - 48));
    QCOMPARE(c<QWidget>("TabSheet2")->size(), QSize(1161, 564));
    QCOMPARE(c<StatusBar>("stat")->geometry(), QRect(0, m_form->height() - 48, m_form->width(), 48));
    c<PageControl>("Tabber")->setActivePage(c<QWidget>("TabSheet2"));
    auto *button = c<ColorButton>("Hbutton");
    QVERIFY(button->visibleRegion().boundingRect() != button->rect());
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    QCOMPARE(button->visibleRegion().boundingRect().height(), button->height());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(300, 16));
    QVERIFY(m_form->book().isArmed(WeekBook::Sheet::Health));
    // Scrolled sideways as far as it goes, the tabs still show from the first.
    scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
    QTabBar *tabs = c<PageControl>("Tabber")->tabBar();
    QCOMPARE(tabs->mapTo(m_form.get(), tabs->tabRect(0).topLeft()), QPoint(2, 0));
}

// On 1024 x 768 the window is 1008 wide: the status hint moves left just enough to show whole,
// and comes back to its place when the window is wide enough again.
void TestMainform::statusHintStaysWholeInANarrowWindow()
{
    startFromFullFolder();
    auto *hint = c<QLabel>("statcap");
    auto *stat = c<StatusBar>("stat");
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(hint->x(), 544);
    m_form->resize(1008, 650);
    // Three pixels clear of the end, as the panels keep their texts from their edges.
    QCOMPARE(hint->geometry().right(), stat->width() - 4);
    QVERIFY(hint->x() < 544);
    QVERIFY(hint->x() >= stat->panelRect(3).left());
    m_form->resize(1169, 650);
    QCOMPARE(hint->x(), 544);
}

// The program's own icon up to the sizes a task switcher shows, not the toolkit's generic one.
void TestMainform::windowShowsTheProgramsIcon()
{
    const QIcon icon = m_form->windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestMainform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MainWindow.moc"
