// Start-up and shutdown as the real sequences, on a temporary data folder.

#include "common/DataFolderBuilder.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "controls/GradientLabel.h"
#include "controls/MultiBevelFrame.h"
#include "model/Clock.h"
#include "platform/ColorButton.h"
#include "platform/StringGrid.h"
#include "platform/Memo.h"
#include "platform/ListBox.h"
#include "platform/PageControl.h"
#include "pages/StatusBar.h"
#include "common/StartedWindow.h"
#include "common/Named.h"

#include <QDir>
#include <QFile>
#include "platform/ListBox.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray sheetFile(const QList<QPoint> &marks = {})
{
    return DataFolderBuilder::sheetFile(marks);
}

int totalsCount(MainWindow &form)
{
    return named<ListBox>(&form, "keeper")->model()->rowCount();
}

QString totalAt(MainWindow &form, int row)
{
    return named<ListBox>(&form, "keeper")->model()->index(row, 0).data().toString();
}

void selectTotal(MainWindow &form, int row)
{
    ListBox *keeper = named<ListBox>(&form, "keeper");
    keeper->setCurrentIndex(keeper->model()->index(row, 0));
}

// What an item list's editor shows once the user looks at the Configure page.
QString shownItemList(MainWindow &form, const char *editor)
{
    named<PageControl>(&form, "Tabber")->setActivePage(named<QWidget>(&form, "TabSheet4"));
    form.show();
    return named<Memo>(&form, editor)->text();
}

QDateTime on(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 0));
}

} // namespace

class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullFolderRunsToTheEnd();
    void freshFolderStopsAtTheFirstFileAndCreatesAllEight();
    void emptyRunningTotalStopsStartupAndIsKept();
    void missingSheetLeavesUnreadFilesUntouched();
    void rowsBeyondTheLastAreKeptInTheHistory();
    void runningTotalThatCannotBeReplacedLeavesTheSheets();
    void runningTotalPlacesItsLabel_data();
    void runningTotalPlacesItsLabel();
    void sundayEnablesCalculate_data();
    void sundayEnablesCalculate();
    void weekScore_data();
    void weekScore();
    void calculateTwiceAppendsTwice();
    void deleteClearsMarksOnly();
    void deleteKeyTakesAnEntryOffTheRunningTotal();
    void deleteKeyOnANonNumberEntryReportsAndKeepsIt();
    void clockTickFillsThePanels();
    void doubleClickOnTheDayEnablesBothButtons();
    void rightDoubleClickOnTheDayEnablesNothing();
    void clockTickReadsTheClockOnce();
    void editedItemListReachesItsFile();
    void untouchedTextsComeBackAsRead();
    void shutdownWritesTheMarksAndTotals();

private:
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &name) const;
    void writeFullFolder();
    std::unique_ptr<StartedWindow> start();

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_errors;
    QStringList m_titles;
};

void TestLifecycle::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_errors.clear();
    m_titles.clear();
    auto *app = VivApplication::instance();
    app->setTitle(QStringLiteral("vivelta"));
    app->setHintPause(500);
    app->setErrorReporter([this](const QString &title, const QString &text) {
        m_titles.append(title);
        m_errors.append(text);
    });
    Clock::setNowForTesting([] { return on(2026, 12, 14); }); // a Monday
}

void TestLifecycle::cleanup()
{
    Clock::setNowForTesting({});
}

void TestLifecycle::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir->filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestLifecycle::readFile(const QString &name) const
{
    QFile f(m_dir->filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestLifecycle::writeFullFolder()
{
    DataFolderBuilder()
        .sheet("Hfood.txt", {{2, 1}})
        .file("mem1.txt", "Salmon\r\napples\r\nBeans\r\n")
        .file("mem2.txt", "Cake\r\n")
        .file("mem3.txt", "Swim\r\nRun\r\n")
        .file("cfig.vtz", "000450\r\n000030\r\n")
        .file("tot.cfg", "480")
        .write(m_dir->path());
}

std::unique_ptr<StartedWindow> TestLifecycle::start()
{
    auto form = std::make_unique<StartedWindow>(m_dir->path());
    ErrorHandler::guard([&] { form->FormCreate(); });
    form->FormShow();
    return form;
}

void TestLifecycle::fullFolderRunsToTheEnd()
{
    writeFullFolder();
    auto form = start();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('|')));
    QCOMPARE(named<PageControl>(form.get(), "Tabber")->activePage(), named<QWidget>(form.get(), "TabSheet1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Vivelta <Main Screen>"));
    QCOMPARE(VivApplication::instance()->title(), QStringLiteral("Vivelta"));
    QCOMPARE(VivApplication::instance()->hintPause(), 10);
    QCOMPARE(named<GradientLabel>(form.get(), "Gcap")->caption(), QStringLiteral("000000"));
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000480"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(0, 0), QStringLiteral("apples"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(0, 1), QStringLiteral("Beans"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(0, 2), QStringLiteral("Salmon"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(2, 1), QStringLiteral("Y"));
    QCOMPARE(shownItemList(*form, "Memhealth"), QStringLiteral("apples\r\nBeans\r\nSalmon\r\n"));
    QCOMPARE(totalsCount(*form), 2);
    QCOMPARE(named<QLabel>(form.get(), "SHOWDAY")->text(), QStringLiteral("Monday"));
    QCOMPARE(named<QLabel>(form.get(), "statcap")->text(), QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->colWidth(0), 300);
    QCOMPARE(named<ColorButton>(form.get(), "Hbutton")->width(), named<StringGrid>(form.get(), "Health")->width());
    QCOMPARE(named<GradientLabel>(form.get(), "title")->x(), 412);
    QCOMPARE(named<GradientLabel>(form.get(), "Gcap")->x(), 476);
    QCOMPARE(named<ColorButton>(form.get(), "totalise")->x(), 448);
    QCOMPARE(named<ColorButton>(form.get(), "erase1")->x(), 448);
    QCOMPARE(named<MultiBevelFrame>(form.get(), "surround")->x(), 328);
    QCOMPARE(named<StringGrid>(form.get(), "Health")->rowCount(), 101);
    // A sheet file of 101 rows leaves the sheet parked when the window is shown.
    QVERIFY(named<StringGrid>(form.get(), "Health")->col() >= 8 && named<StringGrid>(form.get(), "Health")->row() >= 101);
}

void TestLifecycle::freshFolderStopsAtTheFirstFileAndCreatesAllEight()
{
    auto form = start();
    QCOMPARE(m_errors, QStringList{"Cannot open file indsave.txt."});
    QCOMPARE(m_titles, QStringList{"vivelta"});
    QCOMPARE(VivApplication::instance()->hintPause(), 500);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vivelta"));
    QCOMPARE(named<PageControl>(form.get(), "Tabber")->activePage(), named<QWidget>(form.get(), "TabSheet4"));
    QCOMPARE(named<QLabel>(form.get(), "SHOWDAY")->text(), QStringLiteral("Monday"));
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(0, 1), QStringLiteral("Runner Beans"));
    form->FormDestroy();
    QCOMPARE(m_errors.size(), 1);

    QCOMPARE(readFile("tot.cfg"), QByteArray("0"));
    for (const char *name : {"mem1.txt", "mem2.txt", "mem3.txt", "cfig.vtz"})
        QCOMPARE(readFile(name), QByteArray());
    QFile fresh(QDir::cleanPath(QStringLiteral(VIV_TEST_DATA "/../../storage/data/fresh_sheet.txt")));
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    const QByteArray freshSheet = fresh.readAll();
    QCOMPARE(readFile("Hfood.txt"), freshSheet);
    QCOMPARE(readFile("indsave.txt"), freshSheet);
    QCOMPARE(readFile("EXEsave.txt"), freshSheet);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 8);

    m_errors.clear();
    auto second = start();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('|')));
    QCOMPARE(second->windowTitle(), QStringLiteral("Vivelta <Main Screen>"));
    QCOMPARE(named<StringGrid>(second.get(), "Health")->cell(0, 1), QString());
}

void TestLifecycle::emptyRunningTotalStopsStartupAndIsKept()
{
    writeFullFolder();
    writeFile("tot.cfg", "");
    auto form = start();
    QCOMPARE(m_errors, QStringList{"'' is not a valid integer value."});
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(2, 1), QStringLiteral("Y"));
    QCOMPARE(shownItemList(*form, "Memexercise"), QStringLiteral("Swim\r\nRun\r\n"));
    QCOMPARE(shownItemList(*form, "Memhealth"), QString());
    QCOMPARE(totalsCount(*form), 0);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000000"));
    form->FormDestroy();
    QCOMPARE(readFile("tot.cfg"), QByteArray("0"));
    QCOMPARE(keptVersions(m_dir->path(), "tot.cfg"), (QList<QPair<QByteArray, QString>>{{"", "rejected"}}));
    // Files whose read step was never reached keep what they hold.
    QCOMPARE(readFile("mem1.txt"), QByteArray("Salmon\r\napples\r\nBeans\r\n"));
    QCOMPARE(readFile("mem2.txt"), QByteArray("Cake\r\n"));
    QCOMPARE(readFile("cfig.vtz"), QByteArray("000450\r\n000030\r\n"));
}

void TestLifecycle::missingSheetLeavesUnreadFilesUntouched()
{
    writeFullFolder();
    QFile::remove(m_dir->filePath("indsave.txt"));
    QMap<QString, QByteArray> before;
    for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files))
        before.insert(name, readFile(name));
    auto form = start();
    QCOMPARE(m_errors, QStringList{"Cannot open file indsave.txt."});
    form->FormDestroy();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(readFile(it.key()), it.value());
    QVERIFY(readFile("indsave.txt").startsWith("101\r\n8\r\n"));
}

void TestLifecycle::rowsBeyondTheLastAreKeptInTheHistory()
{
    // The sheets show 101 rows; a file with more loses the rest at the save, but not for good.
    writeFullFolder();
    QByteArray longer = sheetFile();
    longer.replace(0, 3, "103");
    longer += "Extra,Y\r\nMore,,Y\r\n";
    writeFile("EXEsave.txt", longer);
    auto form = start();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('|')));
    form->FormDestroy();
    QVERIFY(readFile("EXEsave.txt").startsWith("101\r\n8\r\n"));
    QCOMPARE(keptVersions(m_dir->path(), "EXEsave.txt"), (QList<QPair<QByteArray, QString>>{{longer, "dropped rows"}}));
}

void TestLifecycle::runningTotalThatCannotBeReplacedLeavesTheSheets()
{
    writeFullFolder();
    auto form = start();
    QVERIFY(m_errors.isEmpty());
    const QByteArray health = readFile("Hfood.txt");
    // A non-empty folder where the file stood cannot be replaced, even by root.
    QVERIFY(QFile::remove(m_dir->filePath("tot.cfg")));
    QVERIFY(QDir(m_dir->path()).mkpath("tot.cfg/inside"));
    named<StringGrid>(form.get(), "Health")->setCell(5, 5, QStringLiteral("Y"));
    ErrorHandler::guard([&] { form->FormDestroy(); });
    QCOMPARE(m_errors, QStringList{"Cannot create file tot.cfg."});
    QCOMPARE(readFile("Hfood.txt"), health);
    // The files of one save change together: the item list, which the save would have written
    // sorted, stays as it was too; what the run would have saved is kept in the history instead.
    QCOMPARE(readFile("mem1.txt"), QByteArray("Salmon\r\napples\r\nBeans\r\n"));
    QCOMPARE(keptVersions(m_dir->path(), "mem1.txt"),
             (QList<QPair<QByteArray, QString>>{{"apples\r\nBeans\r\nSalmon\r\n", "not saved"}}));
    QStringList names = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(names.removeOne(QStringLiteral("history")));
    QCOMPARE(names.size(), 8);
}

void TestLifecycle::runningTotalPlacesItsLabel_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("999999") << QByteArray("999999") << 970 << "999999";
    QTest::newRow("1000000") << QByteArray("1000000") << 961 << "1000000";
    QTest::newRow("negative") << QByteArray("-5") << 970 << "-000005";
    QTest::newRow("hexadecimal, spaces before") << QByteArray("  $96\r\nnote\r\n") << 970 << "000150";
}

void TestLifecycle::runningTotalPlacesItsLabel()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, left);
    QFETCH(QString, shown);
    writeFullFolder();
    writeFile("tot.cfg", stored);
    auto form = start();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->x(), left);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), shown);
}

void TestLifecycle::sundayEnablesCalculate_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("calculate");
    QTest::newRow("Sunday") << on(2026, 12, 13) << "Sunday" << true;
    QTest::newRow("Saturday") << on(2026, 12, 12) << "Saturday" << false;
    QTest::newRow("Wednesday") << on(2026, 12, 16) << "Wednesday" << false;
}

void TestLifecycle::sundayEnablesCalculate()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, day);
    QFETCH(bool, calculate);
    Clock::setNowForTesting([now] { return now; });
    auto form = start(); // a fresh folder: the day is set before the first file is read
    QCOMPARE(named<QLabel>(form.get(), "SHOWDAY")->text(), day);
    QCOMPARE(named<ColorButton>(form.get(), "totalise")->isEnabled(), calculate);
    QVERIFY(!named<ColorButton>(form.get(), "erase1")->isEnabled());
}

void TestLifecycle::weekScore_data()
{
    QTest::addColumn<int>("healthMarks");
    QTest::addColumn<int>("indulgenceMarks");
    QTest::addColumn<int>("exerciseMarks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing") << 0 << 0 << 0 << "000000" << false;
    QTest::newRow("90") << 2 << 1 << 1 << "000090" << true;
    QTest::newRow("-60") << 0 << 3 << 0 << "-000060" << false;
    QTest::newRow("-10") << 1 << 2 << 0 << "-000010" << false;
    QTest::newRow("10") << 1 << 1 << 0 << "000010" << true;
}

void TestLifecycle::weekScore()
{
    QFETCH(int, healthMarks);
    QFETCH(int, indulgenceMarks);
    QFETCH(int, exerciseMarks);
    QFETCH(QString, shown);
    QFETCH(bool, kept);
    writeFullFolder();
    writeFile("Hfood.txt", sheetFile());
    auto form = start();
    for (int i = 0; i < healthMarks; ++i)
        named<StringGrid>(form.get(), "Health")->setCell(1 + i, 1, QStringLiteral("Y"));
    for (int i = 0; i < indulgenceMarks; ++i)
        named<StringGrid>(form.get(), "indulge")->setCell(1 + i, 2, QStringLiteral("Y"));
    for (int i = 0; i < exerciseMarks; ++i)
        named<StringGrid>(form.get(), "exergrid")->setCell(1 + i, 3, QStringLiteral("Y"));
    named<StringGrid>(form.get(), "exergrid")->setCell(7, 3, QStringLiteral("y"));
    named<StringGrid>(form.get(), "exergrid")->setCell(6, 3, QStringLiteral(" Y"));
    form->book().offerEndOfWeek();
    named<ColorButton>(form.get(), "totalise")->click();
    QCOMPARE(named<GradientLabel>(form.get(), "Gcap")->caption(), shown);
    QCOMPARE(totalsCount(*form), kept ? 3 : 2);
    if (kept)
        QCOMPARE(totalAt(*form, 2), shown);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), kept ? QStringLiteral("%1").arg(480 + shown.toInt(), 6, 10, QLatin1Char('0'))
                                           : QStringLiteral("000480"));
    QVERIFY(named<ColorButton>(form.get(), "erase1")->isEnabled());
    QVERIFY(!named<ColorButton>(form.get(), "totalise")->isEnabled());
}

void TestLifecycle::calculateTwiceAppendsTwice()
{
    writeFullFolder();
    auto form = start(); // Hfood.txt holds one mark: 30 points
    form->book().offerEndOfWeek();
    named<ColorButton>(form.get(), "totalise")->click();
    form->book().offerEndOfWeek();
    named<ColorButton>(form.get(), "totalise")->click();
    QCOMPARE(totalsCount(*form), 4);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000540"));
}

void TestLifecycle::deleteClearsMarksOnly()
{
    writeFullFolder();
    auto form = start();
    named<StringGrid>(form.get(), "indulge")->setCell(3, 3, QStringLiteral("y"));
    named<StringGrid>(form.get(), "exergrid")->setCell(0, 4, QStringLiteral("Y")); // an item named Y
    form->book().offerEndOfWeek();
    named<ColorButton>(form.get(), "totalise")->click();
    named<ColorButton>(form.get(), "erase1")->click();
    QCOMPARE(named<StringGrid>(form.get(), "Health")->cell(2, 1), QString());
    QCOMPARE(named<StringGrid>(form.get(), "exergrid")->cell(0, 4), QString());
    QCOMPARE(named<StringGrid>(form.get(), "indulge")->cell(3, 3), QStringLiteral("y"));
    QCOMPARE(named<GradientLabel>(form.get(), "Gcap")->caption(), QStringLiteral("000000"));
    QVERIFY(!named<ColorButton>(form.get(), "erase1")->isEnabled());
    QVERIFY(!named<ColorButton>(form.get(), "totalise")->isEnabled());
    QCOMPARE(totalsCount(*form), 3);
}

void TestLifecycle::deleteKeyTakesAnEntryOffTheRunningTotal()
{
    writeFullFolder();
    auto form = start();
    selectTotal(*form, 0);
    QTest::keyClick(named<ListBox>(form.get(), "keeper"), Qt::Key_Delete);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000030"));
    QCOMPARE(totalsCount(*form), 1);
    QCOMPARE(totalAt(*form, 0), QStringLiteral("000030"));
    QVERIFY(named<ListBox>(form.get(), "keeper")->selectionModel()->selectedIndexes().isEmpty());
    // Nothing selected any more: a second Delete does nothing, nor does another key.
    QTest::keyClick(named<ListBox>(form.get(), "keeper"), Qt::Key_Delete);
    selectTotal(*form, 0);
    QTest::keyClick(named<ListBox>(form.get(), "keeper"), Qt::Key_Backspace);
    QCOMPARE(totalsCount(*form), 1);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000030"));
}

void TestLifecycle::deleteKeyOnANonNumberEntryReportsAndKeepsIt()
{
    writeFullFolder();
    writeFile("cfig.vtz", "000450\r\nlots\r\n");
    auto form = start();
    selectTotal(*form, 1);
    ErrorHandler::guard([&] { QTest::keyClick(named<ListBox>(form.get(), "keeper"), Qt::Key_Delete); });
    QCOMPARE(m_errors, QStringList{"'lots' is not a valid integer value."});
    QCOMPARE(totalsCount(*form), 2);
    QCOMPARE(named<ListBox>(form.get(), "keeper")->currentIndex().row(), 1);
    QCOMPARE(named<GradientLabel>(form.get(), "runcap")->caption(), QStringLiteral("000480"));
}

void TestLifecycle::clockTickFillsThePanels()
{
    writeFullFolder();
    auto form = start();
    QCOMPARE(named<StatusBar>(form.get(), "stat")->panelText(1), QString());
    QCOMPARE(named<StatusBar>(form.get(), "stat")->panelText(2), QString());
    form->Timer1Timer();
    QVERIFY(named<StatusBar>(form.get(), "stat")->panelText(1).startsWith(QLatin1String("   ")));
    QVERIFY(named<StatusBar>(form.get(), "stat")->panelText(1).size() > 3);
    QVERIFY(named<StatusBar>(form.get(), "stat")->panelText(2).startsWith(QLatin1String("   10:00:00")));
}

void TestLifecycle::doubleClickOnTheDayEnablesBothButtons()
{
    writeFullFolder();
    auto form = start();
    QVERIFY(!named<ColorButton>(form.get(), "totalise")->isEnabled());
    QTest::mouseDClick(named<QLabel>(form.get(), "SHOWDAY"), Qt::LeftButton);
    QVERIFY(named<ColorButton>(form.get(), "totalise")->isEnabled());
    QVERIFY(named<ColorButton>(form.get(), "erase1")->isEnabled());
}

void TestLifecycle::shutdownWritesTheMarksAndTotals()
{
    writeFullFolder();
    auto form = start();
    named<StringGrid>(form.get(), "exergrid")->setCell(1, 1, QStringLiteral("Y"));
    form->book().offerEndOfWeek();
    named<ColorButton>(form.get(), "totalise")->click(); // 30 + 50
    form->FormDestroy();
    QCOMPARE(readFile("tot.cfg"), QByteArray("560"));
    QCOMPARE(readFile("cfig.vtz"), QByteArray("000450\r\n000030\r\n000080\r\n"));
    QVERIFY(readFile("EXEsave.txt").contains("\r\nSwim,Y,"));
    QCOMPARE(readFile("mem1.txt"), QByteArray("apples\r\nBeans\r\nSalmon\r\n"));
    // Read as "Hfood.txt" on disk: written back under that name, one file.
    QVERIFY(!QFile::exists(m_dir->filePath("hfood.txt")) || QDir(m_dir->path()).entryList({"?food.txt"}).size() == 1);
}

void TestLifecycle::rightDoubleClickOnTheDayEnablesNothing()
{
    writeFullFolder();
    auto form = start();
    QTest::mouseDClick(named<QLabel>(form.get(), "SHOWDAY"), Qt::RightButton);
    QVERIFY(!named<ColorButton>(form.get(), "totalise")->isEnabled());
    QVERIFY(!named<ColorButton>(form.get(), "erase1")->isEnabled());
}

void TestLifecycle::clockTickReadsTheClockOnce()
{
    // The second reading would already be the next day: date and time must come from one reading.
    writeFullFolder();
    auto form = start();
    int readings = 0;
    Clock::setNowForTesting([&readings] {
        return ++readings == 1 ? QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)) : on(2026, 12, 15);
    });
    form->Timer1Timer();
    StatusBar *stat = named<StatusBar>(form.get(), "stat");
    QCOMPARE(stat->panelText(1), QStringLiteral("   12/14/26"));
    QVERIFY2(stat->panelText(2).startsWith(QLatin1String("   11:59:59")), qPrintable(stat->panelText(2)));
}

void TestLifecycle::editedItemListReachesItsFile()
{
    writeFullFolder();
    writeFile("mem2.txt", "Cake\r\nMixed\xC2\xA0nuts\r\n");
    auto form = start();
    QCOMPARE(shownItemList(*form, "Memindulge"), QStringLiteral("Cake\r\nMixed\u00a0nuts\r\n"));
    Memo *editor = named<Memo>(form.get(), "Memindulge");
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("Wine"));
    form->FormDestroy();
    QCOMPARE(readFile("mem2.txt"), QByteArray("Cake\r\nMixed\xC2\xA0nuts\r\nWine"));
    // The list not edited goes back sorted, as start-up left it.
    QCOMPARE(readFile("mem1.txt"), QByteArray("apples\r\nBeans\r\nSalmon\r\n"));
}

void TestLifecycle::untouchedTextsComeBackAsRead()
{
    // No-break spaces and separators inside an item or a kept line of "tot.cfg" are the user's text.
    writeFullFolder();
    const QByteArray items = "Mixed\xC2\xA0nuts\r\nTea\xE2\x80\xA8time\xE2\x80\xA9" "break\r\n";
    const QByteArray total = "480\r\nnote\xA0kept";
    writeFile("mem3.txt", items);
    writeFile("tot.cfg", total);
    auto form = start();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('|')));
    QCOMPARE(named<StringGrid>(form.get(), "exergrid")->cell(0, 1), QStringLiteral("Tea\u2028time\u2029break"));
    shownItemList(*form, "Memexercise");
    form->FormDestroy();
    QCOMPARE(readFile("mem3.txt"), items);
    QCOMPARE(readFile("tot.cfg"), total);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestLifecycle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Lifecycle.moc"
