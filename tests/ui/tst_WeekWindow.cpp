// The Week window on the real main window, started over a folder: opened as a user opens it, marked
// from the keyboard and through the accessibility interface, and undone.

#include "common/DataFolderBuilder.h"
#include "common/Named.h"
#include "common/StartedWindow.h"
#include "model/ArchiveSource.h"
#include "model/Clock.h"
#include "model/ItemProgressModel.h"
#include "model/WeekArchive.h"
#include "model/WeekScore.h"
#include "platform/ColorButton.h"
#include "platform/ErrorHandler.h"
#include "platform/ListBox.h"
#include "platform/PageControl.h"
#include "platform/StringGrid.h"
#include "platform/VivApplication.h"
#include "ui/MarkTableView.h"
#include "ui/ProgressChart.h"
#include "ui/WeekHistory.h"
#include "ui/WeekWindow.h"
#include <QClipboard>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Sheet = WeekBook::Sheet;

namespace {

// An archive as the session gives it, held in memory.
class ArchiveInMemory : public ArchiveSource
{
public:
    WeekArchive *archive() override { return &weeks; }
    QString exportTo(const QString &) override { return QString(); }
    WeekArchive weeks;
};

ArchivedWeek week(QDate date, qint32 score)
{
    ArchivedWeek week;
    week.date = date;
    week.time = QTime(20, 0);
    week.score = score;
    week.status = ArchivedWeek::Status::Kept;
    week.itemsOf(Sheet::Health).append({QStringLiteral("Salmon"), 0b101});
    return week;
}

} // namespace

class TestWeekWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void altWOpensItFromAnySheet();
    void spaceMarksAndTheSheetPageShowsIt();
    void markOnTheSheetPageShowsHere();
    void typingGoesToTheItem();
    void selectAllAndDragsMarkNothing();
    void cellActionTogglesTheMark();
    void cellSaysItemDayAndState();
    void undoTakesBackChangesMadeAnywhere_data();
    void undoTakesBackChangesMadeAnywhere();
    void calculateAsOnTheMainPage();
    void keepsItsPlace();
    void progressReadsTheEarlierTotals();
    void chartTellsEachBar();
    void progressRowsCopyAsText();

private:
    WeekWindow *open();
    MarkTableView *table(Sheet sheet) { return open()->table(sheet); }
    StringGrid *grid(const char *name) { return named<StringGrid>(m_form.get(), name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
    QStringList m_errors;
};

void TestWeekWindow::initTestCase()
{
    // The window's place goes to a test's own configuration folder, empty at first.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QSettings::IniFormat, QSettings::UserScope, "vivelta", "week-window").clear();
    QAccessible::setActive(true);
}

void TestWeekWindow::init()
{
    m_errors.clear();
    VivApplication::instance()->setErrorReporter(
        [this](const QString &, const QString &text) { m_errors.append(text); });
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30)); });
    m_dir = std::make_unique<QTemporaryDir>();
    DataFolderBuilder()
        .sheet("hfood.txt", {{3, 2}}) // Wednesday of the second item, Salmon
        .file("mem1.txt", "\r\nApple\r\nSalmon\r\nSoup\r\n")
        .file("mem2.txt", "\r\nCake\r\n")
        .file("mem3.txt", "\r\nRun\r\n")
        .file("cfig.vtz", "000450\r\n")
        .file("tot.cfg", "450")
        .write(m_dir->path());
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestWeekWindow::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'|')));
}

WeekWindow *TestWeekWindow::open()
{
    if (!m_form->weekWindow())
        m_form->openWeekWindow();
    return m_form->weekWindow();
}

void TestWeekWindow::altWOpensItFromAnySheet()
{
    QVERIFY(m_form->accessibleDescription().contains(QStringLiteral("Alt+W")));
    for (const char *name : {"Health", "indulge", "exergrid"}) {
        named<PageControl>(m_form.get(), "Tabber")->setActivePage(grid(name)->parentWidget());
        grid(name)->setFocus();
        QTest::keyClick(grid(name), Qt::Key_W, Qt::AltModifier);
        QVERIFY(m_form->weekWindow());
        QVERIFY(QTest::qWaitForWindowExposed(m_form->weekWindow()));
        // The key reached no sheet: nothing moved to a corner, nothing was marked.
        QVERIFY(grid(name)->sheet().isParked());
        m_form->weekWindow()->close();
        m_form->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    }
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 1);
}

void TestWeekWindow::spaceMarksAndTheSheetPageShowsIt()
{
    MarkTableView *health = table(Sheet::Health);
    QTRY_COMPARE(QApplication::activeWindow(), open());
    health->setFocus();
    health->setCurrentIndex(health->model()->index(0, 0));
    QTest::keyClick(health, Qt::Key_Right);
    QTest::keyClick(health, Qt::Key_Space);
    QCOMPARE(grid("Health")->cell(2, 1), QStringLiteral("Y")); // Apple, Tuesday
    QCOMPARE(named<QLabel>(open(), "weekScoreSoFar")->text(), QStringLiteral("Week score so far: 000060"));
    QTest::keyClick(health, Qt::Key_Space);
    QCOMPARE(grid("Health")->cell(2, 1), QString());
    // End and Home go to Sunday and Monday of the row.
    QTest::keyClick(health, Qt::Key_End);
    QCOMPARE(health->currentIndex(), health->model()->index(0, 6));
    QTest::keyClick(health, Qt::Key_Home);
    QCOMPARE(health->currentIndex(), health->model()->index(0, 0));
}

void TestWeekWindow::markOnTheSheetPageShowsHere()
{
    MarkTableView *health = table(Sheet::Health);
    QVERIFY(health->selectionModel()->isSelected(health->model()->index(1, 2))); // Salmon, Wednesday
    m_form->book().arm(Sheet::Health);
    m_form->book().selectCell(Sheet::Health, 5, 3); // Soup, Friday
    QVERIFY(health->selectionModel()->isSelected(health->model()->index(2, 4)));
    QCOMPARE(health->model()->data(health->model()->index(2, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TestWeekWindow::typingGoesToTheItem()
{
    MarkTableView *health = table(Sheet::Health);
    health->setFocus();
    health->setCurrentIndex(health->model()->index(0, 3));
    QTest::keyClicks(health, "so");
    QCOMPARE(health->currentIndex(), health->model()->index(2, 3)); // Soup, the same day
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 1);
}

void TestWeekWindow::selectAllAndDragsMarkNothing()
{
    MarkTableView *health = table(Sheet::Health);
    health->setFocus();
    QTest::keyClick(health, Qt::Key_A, Qt::ControlModifier);
    const QRect from = health->visualRect(health->model()->index(0, 0));
    const QRect to = health->visualRect(health->model()->index(2, 6));
    QTest::mousePress(health->viewport(), Qt::LeftButton, {}, from.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(to.center()), health->viewport()->mapToGlobal(QPointF(to.center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(health->viewport(), &move);
    QTest::mouseRelease(health->viewport(), Qt::LeftButton, {}, to.center());
    // The press marked its own cell and nothing else.
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 2);
    QCOMPARE(grid("Health")->cell(1, 1), QStringLiteral("Y"));
}

void TestWeekWindow::cellActionTogglesTheMark()
{
    MarkTableView *health = table(Sheet::Health);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(health);
    QVERIFY(view && view->tableInterface());
    QAccessibleInterface *cell = view->tableInterface()->cellAt(0, 6); // Apple, Sunday
    QVERIFY(cell && cell->actionInterface());
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QVERIFY(cell->actionInterface()->actionNames().contains(toggle));
    cell->actionInterface()->doAction(toggle);
    QCOMPARE(grid("Health")->cell(7, 1), QStringLiteral("Y"));
    QVERIFY(cell->state().selected);
    cell->actionInterface()->doAction(toggle);
    QCOMPARE(grid("Health")->cell(7, 1), QString());
    QVERIFY(!cell->state().selected);
}

void TestWeekWindow::cellSaysItemDayAndState()
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(table(Sheet::Health));
    QCOMPARE(view->tableInterface()->cellAt(1, 2)->text(QAccessible::Name),
             QStringLiteral("Salmon, Wednesday, marked"));
    QCOMPARE(view->tableInterface()->cellAt(1, 1)->text(QAccessible::Name),
             QStringLiteral("Salmon, Tuesday, not marked"));
    QCOMPARE(view->tableInterface()->rowDescription(1), QStringLiteral("Salmon"));
}

void TestWeekWindow::undoTakesBackChangesMadeAnywhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a mark on the sheet page") << "mark";
    QTest::newRow("Calculate on the Main page") << "calculate";
    QTest::newRow("Delete on the Main page") << "delete";
    QTest::newRow("a weekly total's Delete key") << "remove total";
}

void TestWeekWindow::undoTakesBackChangesMadeAnywhere()
{
    QFETCH(QString, change);
    WeekBook &book = m_form->book();
    book.offerEndOfWeek();
    if (change == QLatin1String("delete"))
        named<ColorButton>(m_form.get(), "totalise")->click();
    const QByteArray before = grid("Health")->sheet().rows(2).join(u',').toUtf8();
    const QStringList totalsBefore = book.totals()->entries();
    const qint32 runningBefore = book.runningTotal();

    if (change == QLatin1String("mark")) {
        book.arm(Sheet::Health);
        book.selectCell(Sheet::Health, 1, 2);
    } else if (change == QLatin1String("calculate")) {
        named<ColorButton>(m_form.get(), "totalise")->click();
        QCOMPARE(book.runningTotal(), runningBefore + 30);
    } else if (change == QLatin1String("delete")) {
        named<ColorButton>(m_form.get(), "erase1")->click();
        QCOMPARE(markCount(book.sheet(Sheet::Health)), 0);
    } else {
        ListBox *keeper = named<ListBox>(m_form.get(), "keeper");
        keeper->setCurrentIndex(keeper->model()->index(0, 0));
        QTest::keyClick(keeper, Qt::Key_Delete);
        QCOMPARE(book.totals()->entries().size(), totalsBefore.size() - 1);
    }

    WeekWindow *week = open();
    QTRY_COMPARE(QApplication::activeWindow(), week);
    QTest::keyClick(week->table(Sheet::Health), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(grid("Health")->sheet().rows(2).join(u',').toUtf8(), before);
    QCOMPARE(book.totals()->entries(), totalsBefore);
    QCOMPARE(book.runningTotal(), runningBefore);
    QTest::keyClick(week->table(Sheet::Health), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    if (change == QLatin1String("delete"))
        QCOMPARE(markCount(book.sheet(Sheet::Health)), 0);
    else if (change == QLatin1String("mark"))
        QCOMPARE(grid("Health")->cell(1, 2), QStringLiteral("Y"));
    else
        QVERIFY(book.totals()->entries() != totalsBefore);
}

void TestWeekWindow::calculateAsOnTheMainPage()
{
    WeekWindow *week = open();
    auto *calculate = named<QPushButton>(week, "weekCalculate");
    QVERIFY(!calculate->isEnabled());
    m_form->book().offerEndOfWeek();
    QVERIFY(calculate->isEnabled());
    calculate->click();
    QCOMPARE(m_form->book().weekScore(), 30);
    QCOMPARE(m_form->book().totals()->entries(), (QStringList{"000450", "000030"}));
    QCOMPARE(m_form->book().runningTotal(), 480);
    QVERIFY(!calculate->isEnabled());
    QVERIFY(!named<ColorButton>(m_form.get(), "totalise")->isEnabled());
    named<QPushButton>(week, "weekDelete")->click();
    QCOMPARE(markCount(m_form->book().sheet(Sheet::Health)), 0);
}

void TestWeekWindow::keepsItsPlace()
{
    WeekWindow *week = open();
    QVERIFY(QTest::qWaitForWindowExposed(week));
    week->setGeometry(QRect(70, 80, 640, 480));
    week->close();
    m_form.reset();
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    m_form->openWeekWindow();
    QCOMPARE(m_form->weekWindow()->size(), QSize(640, 480));
}

void TestWeekWindow::progressReadsTheEarlierTotals()
{
    // cfig.vtz holds 000450 from before the archive, then the week the archive knows.
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 13), 60)});
    m_form->book().totals()->append(QStringLiteral("000060"));
    archive.weeks.agreeWith(m_form->book().totals()->entries());
    m_form->book().setRunningTotal(510);
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showProgress();
    named<QComboBox>(window, "progressRange")->setCurrentIndex(2); // everything
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(named<QTableView>(window, "progressTable"));
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), 2);
    QCOMPARE(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("000450"));
    QCOMPARE(table->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("000450"));
    QCOMPARE(table->tableInterface()->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("000060"));
    QCOMPARE(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("000510"));
    QVERIFY(
        table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).startsWith(QStringLiteral("Undated week 1")));
    window->showItems();
    QAbstractItemModel *items = named<QTableView>(window, "itemsTable")->model();
    QCOMPARE(items->rowCount(), 1);
    QCOMPARE(items->index(0, ItemProgressModel::ItemColumn).data().toString(), QStringLiteral("Salmon"));
}

void TestWeekWindow::chartTellsEachBar()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 90), week(QDate(2026, 12, 13), 60)});
    m_form->book().totals()->setEntries({QStringLiteral("000090"), QStringLiteral("000060")});
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showProgress();
    auto *chart = named<ProgressChart>(window, "progressChart");
    QCOMPARE(chart->bars().size(), 2);
    QCOMPARE(chart->currentBar(), 1);
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Left);
    QVERIFY(chart->accessibleName().contains(QStringLiteral("score 000090")));
    // The table follows the chart.
    QCOMPARE(named<QTableView>(window, "progressTable")->currentIndex().row(), 0);
    QVERIFY(!chart->barRect(0).isEmpty());
    QCOMPARE(chart->barAt(chart->barRect(1).center()), 1);
}

void TestWeekWindow::progressRowsCopyAsText()
{
    ArchiveInMemory archive;
    archive.weeks.setWeeks({week(QDate(2026, 12, 6), 90), week(QDate(2026, 12, 13), 60)});
    m_form->book().totals()->setEntries({QStringLiteral("000090"), QStringLiteral("000060")});
    m_form->book().setRunningTotal(150);
    m_form->setArchiveSource(&archive);
    WeekWindow *window = open();
    window->showProgress();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    auto *table = named<QTableView>(window, "progressTable");
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Calculated\tScore\tRunning total"));
    QVERIFY(lines.value(1).endsWith(QStringLiteral("\t000090\t000090")));
    QVERIFY(lines.value(2).endsWith(QStringLiteral("\t000060\t000150")));
    // The tabs are read without their mnemonics.
    QCOMPARE(named<QTabWidget>(window, "weekTabs")->tabBar()->accessibleTabName(0), QStringLiteral("Healthy Food"));
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestWeekWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WeekWindow.moc"
