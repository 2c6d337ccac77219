#include "model/AppError.h"
#include "model/WeekBook.h"
#include "model/WeekScore.h"

#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;


class TestWeekBook : public QObject
{
    Q_OBJECT

private slots:
    void sheetsAsDesigned();
    void armedSheetMarksTheCellItMovesOnto();
    void calculate_data();
    void calculate();
    void clearMarksKeepsTotals();
    void endOfWeekActionsOffered_data();
    void endOfWeekActionsOffered();
    void onlyASundayStartOffersCalculate_data();
    void onlyASundayStartOffersCalculate();
    void shownSheetsHaveTheTitleRowAndAHundredRows();
    void removeTotalTakesItOffTheRunningTotal();
    void removeTotalOfANonNumberFailsAndKeepsAll_data();
    void removeTotalOfANonNumberFailsAndKeepsAll();
    void sortItemListTitlesTheSheet();
    void marksFollowTheirItem_data();
    void marksFollowTheirItem();
    void runningTotalFileKeepsItsOtherLines_data();
    void runningTotalFileKeepsItsOtherLines();
};

void TestWeekBook::sheetsAsDesigned()
{
    WeekBook book;
    for (Sheet sheet : WeekBook::Sheets) {
        const SheetData &data = book.sheet(sheet);
        QCOMPARE(data.colCount(), 8);
        QCOMPARE(data.rowCount(), 100);
        QCOMPARE(data.rows(0), (QStringList{"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}));
        QCOMPARE(data.cols(0).mid(0, 5), (QStringList{"", "Runner Beans", "Salmon", "Cauliflower", ""}));
        QVERIFY(!book.isArmed(sheet));
    }
    QCOMPARE(book.weekScore(), 0);
    QCOMPARE(book.runningTotal(), 0);
    QCOMPARE(book.totals()->rowCount(), 0);
}

void TestWeekBook::armedSheetMarksTheCellItMovesOnto()
{
    WeekBook book;
    QSignalSpy armed(&book, &WeekBook::armedChanged);
    book.selectCell(Sheet::Indulgence, 2, 3);
    QCOMPARE(book.sheet(Sheet::Indulgence).cell(2, 3), QString());

    book.arm(Sheet::Indulgence);
    QVERIFY(book.isArmed(Sheet::Indulgence));
    QVERIFY(!book.isArmed(Sheet::Health));
    book.sheet(Sheet::Indulgence).setCell(2, 3, QStringLiteral("y"));
    book.selectCell(Sheet::Indulgence, 2, 3);
    QCOMPARE(book.sheet(Sheet::Indulgence).cell(2, 3), QStringLiteral("Y"));
    // Still armed: only a mouse release disarms, so key moves go on marking.
    book.selectCell(Sheet::Indulgence, 3, 3);
    QCOMPARE(book.sheet(Sheet::Indulgence).cell(3, 3), QStringLiteral("Y"));
    book.disarm(Sheet::Indulgence);
    QVERIFY(!book.isArmed(Sheet::Indulgence));
    QCOMPARE(armed.size(), 2);
}

void TestWeekBook::calculate_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("indulge");
    QTest::addColumn<int>("exercise");
    QTest::addColumn<qint32>("score");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<qint32>("runningTotal");
    // Starting from the totals 000450 and a running total of 480.
    const QStringList kept{"000450"};
    QTest::newRow("nothing marked") << 0 << 0 << 0 << 0 << kept << 480;
    QTest::newRow("two, one, one") << 2 << 1 << 1 << 90 << (kept + QStringList{"000090"}) << 570;
    QTest::newRow("indulgences only") << 0 << 3 << 0 << -60 << kept << 480;
    QTest::newRow("one against two") << 1 << 2 << 0 << -10 << kept << 480;
    QTest::newRow("one against one") << 1 << 1 << 0 << 10 << (kept + QStringList{"000010"}) << 490;
}

void TestWeekBook::calculate()
{
    QFETCH(int, health);
    QFETCH(int, indulge);
    QFETCH(int, exercise);
    QFETCH(qint32, score);
    QFETCH(QStringList, totals);
    QFETCH(qint32, runningTotal);
    WeekBook book;
    book.totals()->setEntries({"000450"});
    book.setRunningTotal(480);
    const std::pair<Sheet, int> marks[] = {{Sheet::Health, health}, {Sheet::Indulgence, indulge}, {Sheet::Exercise, exercise}};
    for (const auto &[sheet, count] : marks) {
        for (int i = 0; i < count; ++i)
            book.sheet(sheet).setCell(1 + i, 5, QStringLiteral("Y"));
    }
    QSignalSpy calculated(&book, &WeekBook::calculated);
    book.calculate();
    QCOMPARE(book.weekScore(), score);
    // Told of every calculation, also one that adds no total.
    QCOMPARE(calculated.size(), 1);
    QCOMPARE(calculated.at(0).at(0).value<qint32>(), score);
    QCOMPARE(book.totals()->entries(), totals);
    QCOMPARE(book.runningTotal(), runningTotal);
    // The marks stay until they are cleared.
    QCOMPARE(book.sheet(Sheet::Health).cell(1, 5), health ? QStringLiteral("Y") : QString());
}

void TestWeekBook::clearMarksKeepsTotals()
{
    WeekBook book;
    SheetData &sheet = book.sheet(Sheet::Exercise);
    sheet.setCell(1, 1, QStringLiteral("Y"));
    sheet.setCell(2, 1, QStringLiteral("y"));
    sheet.setCell(0, 4, QStringLiteral("Y")); // an item named Y
    book.calculate();
    QCOMPARE(book.weekScore(), 100);
    QSignalSpy score(&book, &WeekBook::weekScoreChanged);
    book.clearMarks();
    QCOMPARE(sheet.cell(1, 1), QString());
    QCOMPARE(sheet.cell(0, 4), QString());
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("y"));
    QCOMPARE(book.weekScore(), 0);
    QCOMPARE(score.size(), 1);
    QCOMPARE(book.totals()->entries(), QStringList{"000100"});
    QCOMPARE(book.runningTotal(), 100);
}

void TestWeekBook::endOfWeekActionsOffered_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("canCalculate");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<int>("calculateChanges");
    QTest::addColumn<int>("deleteChanges");
    QTest::newRow("mid-week start") << QStringList{} << false << false << 0 << 0;
    QTest::newRow("Sunday start") << QStringList{"sunday"} << true << false << 1 << 0;
    QTest::newRow("day double-clicked") << QStringList{"day"} << true << true << 1 << 1;
    QTest::newRow("double-clicked twice") << QStringList{"day", "day"} << true << true << 1 << 1;
    QTest::newRow("Sunday, calculated") << QStringList{"sunday", "calculate"} << false << true << 2 << 1;
    QTest::newRow("calculated, deleted") << QStringList{"day", "calculate", "delete"} << false << false << 2 << 2;
    QTest::newRow("deleted before calculating") << QStringList{"day", "delete"} << true << false << 1 << 2;
    QTest::newRow("offered again after a calculation")
        << QStringList{"day", "calculate", "day"} << true << true << 3 << 1;
    // Delete stays offered after a Sunday's offer of Calculate; only clearing the marks takes it away.
    QTest::newRow("calculated, then Sunday") << QStringList{"day", "calculate", "sunday"} << true << true << 3 << 1;
}

// The buttons only follow these flags, so every way the user reaches them is tested here.
void TestWeekBook::endOfWeekActionsOffered()
{
    QFETCH(QStringList, events);
    QFETCH(bool, canCalculate);
    QFETCH(bool, canDelete);
    QFETCH(int, calculateChanges);
    QFETCH(int, deleteChanges);
    WeekBook book;
    QSignalSpy calculateChanged(&book, &WeekBook::canCalculateChanged);
    QSignalSpy deleteChanged(&book, &WeekBook::canDeleteChanged);
    for (const QString &event : events) {
        if (event == QLatin1String("sunday"))
            book.startOn(QDate(2026, 12, 13)); // a Sunday
        else if (event == QLatin1String("day"))
            book.offerEndOfWeek();
        else if (event == QLatin1String("calculate"))
            book.calculate();
        else
            book.clearMarks();
    }
    QCOMPARE(book.canCalculate(), canCalculate);
    QCOMPARE(book.canDelete(), canDelete);
    QCOMPARE(calculateChanged.size(), calculateChanges);
    QCOMPARE(deleteChanged.size(), deleteChanges);
    if (!calculateChanged.isEmpty())
        QCOMPARE(calculateChanged.last().at(0).toBool(), canCalculate);
    if (!deleteChanged.isEmpty())
        QCOMPARE(deleteChanged.last().at(0).toBool(), canDelete);
}

void TestWeekBook::onlyASundayStartOffersCalculate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Monday") << QDate(2026, 12, 14) << false;
    QTest::newRow("Saturday") << QDate(2026, 12, 19) << false;
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << true;
    QTest::newRow("leap day, a Sunday") << QDate(2032, 2, 29) << true;
}

void TestWeekBook::onlyASundayStartOffersCalculate()
{
    QFETCH(QDate, today);
    QFETCH(bool, offered);
    WeekBook book;
    book.startOn(today);
    QCOMPARE(book.canCalculate(), offered);
    QVERIFY(!book.canDelete());
}

// Rows beyond the shown ones are no longer counted; a sheet that had fewer grows empty rows.
void TestWeekBook::shownSheetsHaveTheTitleRowAndAHundredRows()
{
    WeekBook book;
    QCOMPARE(book.sheet(WeekBook::Sheet::Health).rowCount(), 100);
    book.sheet(WeekBook::Sheet::Indulgence).setRowCount(150);
    book.sheet(WeekBook::Sheet::Indulgence).setCell(1, 120, "Y");
    book.showRows();
    for (WeekBook::Sheet sheet : WeekBook::Sheets)
        QCOMPARE(book.sheet(sheet).rowCount(), 101);
    QCOMPARE(markCount(book.sheet(WeekBook::Sheet::Indulgence)), 0);
}

void TestWeekBook::removeTotalTakesItOffTheRunningTotal()
{
    WeekBook book;
    book.totals()->setEntries({"000450", "000090", "000030"});
    book.setRunningTotal(100);
    QSignalSpy total(&book, &WeekBook::runningTotalChanged);
    book.removeTotal(1);
    QCOMPARE(book.runningTotal(), 10);
    QCOMPARE(total.size(), 1);
    QCOMPARE(book.totals()->entries(), (QStringList{"000450", "000030"}));
    book.removeTotal(0);
    QCOMPARE(book.runningTotal(), -440);
}

void TestWeekBook::removeTotalOfANonNumberFailsAndKeepsAll_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("word") << "ninety";
    QTest::newRow("empty line") << "";
    QTest::newRow("trailing space") << "000090 ";
}

void TestWeekBook::removeTotalOfANonNumberFailsAndKeepsAll()
{
    QFETCH(QString, entry);
    WeekBook book;
    book.totals()->setEntries({"000450", entry});
    book.setRunningTotal(480);
    try {
        book.removeTotal(1);
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(entry));
    }
    QCOMPARE(book.runningTotal(), 480);
    QCOMPARE(book.totals()->entries(), (QStringList{"000450", entry}));
}

using Marks = QList<QPoint>; // (day column, row)

void TestWeekBook::marksFollowTheirItem_data()
{
    // Saved beside: row 1 Apple, 2 Salmon, 3 Soup; the list as edited since; the marks before and
    // after the sort; the rows told as now beside another name.
    QTest::addColumn<QString>("list");
    QTest::addColumn<Marks>("marks");
    QTest::addColumn<Marks>("after");
    QTest::addColumn<QList<int>>("told");
    const QString saved = "\r\nApple\r\nSalmon\r\nSoup\r\n";
    QTest::newRow("the list as saved: nothing moves") << saved << Marks{{2, 2}, {5, 1}} << Marks{{2, 2}, {5, 1}}
                                                      << QList<int>{};
    QTest::newRow("an item added above the marks") << "\r\nApple\r\nSalmon\r\nSoup\r\nKale\r\n"
                                                   << Marks{{2, 2}, {7, 3}, {1, 1}} << Marks{{2, 3}, {7, 4}, {1, 1}}
                                                   << QList<int>{};
    QTest::newRow("an item removed") << "\r\nSalmon\r\nSoup\r\n" << Marks{{2, 2}, {3, 3}}
                                     << Marks{{2, 1}, {3, 2}} << QList<int>{};
    QTest::newRow("a marked item renamed: every mark stays")
        << "\r\nKale\r\nSalmon\r\nSoup\r\n" << Marks{{2, 1}, {3, 2}} << Marks{{2, 1}, {3, 2}} << QList<int>{1};
    QTest::newRow("a name twice in the new list: every mark stays")
        << "\r\nApple\r\nApple\r\nSalmon\r\nSoup\r\n" << Marks{{2, 1}, {3, 2}} << Marks{{2, 1}, {3, 2}}
        << QList<int>{2};
    QTest::newRow("a marked row without a name, the list as saved")
        << saved << Marks{{4, 40}} << Marks{{4, 40}} << QList<int>{};
    QTest::newRow("a marked row without a name under a longer list")
        << "\r\nApple\r\nKale\r\nLeek\r\nSalmon\r\nSoup\r\n" << Marks{{4, 4}, {2, 2}}
        << Marks{{4, 4}, {2, 2}} << QList<int>{2};
}

// A mark stays with the item it was made for, when the item can be found again without doubt.
void TestWeekBook::marksFollowTheirItem()
{
    QFETCH(QString, list);
    QFETCH(Marks, marks);
    QFETCH(Marks, after);
    QFETCH(QList<int>, told);
    WeekBook book;
    SheetData &sheet = book.sheet(Sheet::Health);
    sheet.setRowCount(SheetShape::ShownRows);
    sheet.setRowTitles({QString(), "Apple", "Salmon", "Soup"});
    for (int row = 4; row < sheet.rowCount(); ++row)
        sheet.setCell(0, row, " "); // as a sheet file gives a row without a name
    for (const QPoint &mark : marks)
        sheet.setCell(mark.x(), mark.y(), "Y");
    sheet.setCell(6, 2, "y"); // no mark: stays where it is
    book.setItemList(Sheet::Health, list);
    book.sortItemList(Sheet::Health);
    Marks now;
    for (int row = 1; row < sheet.rowCount(); ++row) {
        for (int col = 1; col <= 7; ++col) {
            if (isMark(sheet.cell(col, row)))
                now.append({col, row});
        }
    }
    const auto byPlace = [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
    std::sort(after.begin(), after.end(), byPlace);
    QCOMPARE(now, after);
    QCOMPARE(sheet.cell(6, 2), QStringLiteral("y"));
    QList<int> rows;
    for (const WeekBook::RenamedRow &renamed : book.marksBesideOtherNames())
        rows.append(renamed.row);
    QCOMPARE(rows, told);
}

void TestWeekBook::sortItemListTitlesTheSheet()
{
    WeekBook book;
    QSignalSpy changed(&book, &WeekBook::itemListChanged);
    book.setItemList(Sheet::Health, QStringLiteral("Salmon\r\napples\r\n\r\nBeans"));
    book.sheet(Sheet::Health).setCell(3, 2, QStringLiteral("Y"));
    book.sortItemList(Sheet::Health);
    QCOMPARE(book.itemList(Sheet::Health), QStringLiteral("\r\napples\r\nBeans\r\nSalmon\r\n"));
    QCOMPARE(book.sheet(Sheet::Health).cols(0).mid(0, 5), (QStringList{"", "apples", "Beans", "Salmon", ""}));
    // The mark was beside Salmon, and follows it.
    QCOMPARE(book.sheet(Sheet::Health).cell(3, 3), QStringLiteral("Y"));
    QCOMPARE(book.sheet(Sheet::Health).cell(3, 2), QString());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).value<Sheet>(), Sheet::Health);
}

void TestWeekBook::runningTotalFileKeepsItsOtherLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QString>("written");
    QTest::newRow("number alone") << "150" << 300 << "300";
    QTest::newRow("second line kept") << "150\r\nnote\u00a0here" << 300 << "300\r\nnote\u00a0here";
    QTest::newRow("final break kept") << "150\r\n" << -7 << "-7\r\n";
    QTest::newRow("empty") << "" << 0 << "0";
}

void TestWeekBook::runningTotalFileKeepsItsOtherLines()
{
    QFETCH(QString, file);
    QFETCH(qint32, total);
    QFETCH(QString, written);
    WeekBook book;
    book.setRunningTotalFile(file);
    book.setRunningTotal(total);
    QCOMPARE(book.runningTotalFile(), written);
}

QTEST_GUILESS_MAIN(TestWeekBook)
#include "tst_WeekBook.moc"
