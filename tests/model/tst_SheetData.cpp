#include "model/SheetData.h"

#include <QSignalSpy>
#include <QTest>

class TestSheetData : public QObject
{
    Q_OBJECT

private slots:
    void countsBelowOneBecomeOne();
    void countAtTitlesReducesTitles_data();
    void countAtTitlesReducesTitles();
    void cellsBeyondCountsAreKeptButNotInRows();
    void shrinkPullsCurrentCellAndAsks_data();
    void shrinkPullsCurrentCellAndAsks();
    void refusedPullLeavesCurrentCell();
    void unchangedCountDoesNotPull();
    void rowTitles_data();
    void rowTitles();
    void selectionWriteTakesCornersAsTheyAre();
    void parkedLiesBeyondEveryAllowedSheet();
    void cellHoldsOneLine_data();
    void cellHoldsOneLine();
    void rowWriteAnnouncesEachChangedCell();
    void locationCountsFromOne_data();
    void locationCountsFromOne();
};

void TestSheetData::locationCountsFromOne_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("monday, first item") << 1 << 1 << "Column 2,Row 2";
    QTest::newRow("sunday, last row") << 7 << 100 << "Column 8,Row 101";
}

void TestSheetData::locationCountsFromOne()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QCOMPARE(SheetData::locationText(col, row), text);
}

void TestSheetData::countsBelowOneBecomeOne()
{
    SheetData sheet(8, 101);
    sheet.setRowCount(0);
    sheet.setColCount(-5);
    QCOMPARE(sheet.rowCount(), 1);
    QCOMPARE(sheet.colCount(), 1);
}

void TestSheetData::countAtTitlesReducesTitles_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixedRowsAfter");
    QTest::newRow("one row loses its title row") << 1 << 0;
    QTest::newRow("two rows keep one title row") << 2 << 1;
}

void TestSheetData::countAtTitlesReducesTitles()
{
    QFETCH(int, rows);
    QFETCH(int, fixedRowsAfter);
    SheetData sheet(8, 101);
    sheet.setRowCount(rows);
    QCOMPARE(sheet.fixedRows(), fixedRowsAfter);
    // The title row does not come back when the sheet grows again.
    sheet.setRowCount(101);
    QCOMPARE(sheet.fixedRows(), fixedRowsAfter);
}

void TestSheetData::cellsBeyondCountsAreKeptButNotInRows()
{
    SheetData sheet(8, 101);
    sheet.setCell(7, 100, QStringLiteral("Y"));
    sheet.setRowCount(50);
    QCOMPARE(sheet.rows(0).size(), 8);
    QCOMPARE(sheet.cols(7).size(), 50);
    QVERIFY(!sheet.cols(7).contains(QStringLiteral("Y")));
    sheet.setRowCount(101);
    QCOMPARE(sheet.cell(7, 100), QStringLiteral("Y"));
}

void TestSheetData::shrinkPullsCurrentCellAndAsks_data()
{
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("pulledTo");
    QTest::newRow("below the last row") << QPoint(3, 90) << 50 << QPoint(3, 49);
    QTest::newRow("parked: both directions") << QPoint(SheetData::ParkedCol, SheetData::ParkedRow) << 101
                                             << QPoint(7, 100);
}

void TestSheetData::shrinkPullsCurrentCellAndAsks()
{
    QFETCH(QPoint, current);
    QFETCH(int, rows);
    QFETCH(QPoint, pulledTo);
    SheetData sheet(8, 100);
    sheet.setSelection(QRect(current, current));
    QSignalSpy asked(&sheet, &SheetData::selectCell);
    sheet.setRowCount(rows);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QPoint(asked.at(0).at(0).toInt(), asked.at(0).at(1).toInt()), pulledTo);
    QCOMPARE(sheet.current(), pulledTo);
    QCOMPARE(sheet.anchor(), pulledTo);
}

void TestSheetData::refusedPullLeavesCurrentCell()
{
    SheetData sheet(8, 101);
    sheet.setCurrent(5, 90);
    connect(&sheet, &SheetData::selectCell, this, [](int, int, bool &canSelect) { canSelect = false; });
    sheet.setRowCount(50);
    QCOMPARE(sheet.current(), QPoint(5, 90));
}

void TestSheetData::unchangedCountDoesNotPull()
{
    SheetData sheet(8, 101);
    sheet.park();
    QSignalSpy asked(&sheet, &SheetData::selectCell);
    sheet.setRowCount(101);
    QCOMPARE(asked.size(), 0);
    QVERIFY(sheet.isParked());
}

void TestSheetData::rowTitles_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("lastTitledRow");
    QTest::newRow("150 entries fill all 101 rows") << 150 << 100;
    QTest::newRow("3 entries") << 3 << 2;
}

void TestSheetData::rowTitles()
{
    QFETCH(int, entries);
    QFETCH(int, lastTitledRow);
    SheetData sheet(8, 101);
    for (int r = 0; r < 101; ++r)
        sheet.setCell(0, r, QStringLiteral("old"));
    sheet.setCell(1, 1, QStringLiteral("Y"));
    QStringList titles;
    for (int i = 0; i < entries; ++i)
        titles.append(QStringLiteral("item %1").arg(i));
    sheet.setRowTitles(titles);
    QCOMPARE(sheet.cell(0, 0), QStringLiteral("item 0"));
    QCOMPARE(sheet.cell(0, lastTitledRow), QStringLiteral("item %1").arg(lastTitledRow));
    if (lastTitledRow < 100)
        QCOMPARE(sheet.cell(0, lastTitledRow + 1), QString());
    QCOMPARE(sheet.cell(0, 101), QString());
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Y"));
    QCOMPARE(sheet.rowTitles().size(), entries);
}

void TestSheetData::selectionWriteTakesCornersAsTheyAre()
{
    SheetData sheet(8, 101);
    QSignalSpy asked(&sheet, &SheetData::selectCell);
    sheet.setSelection(QRect(QPoint(2, 3), QPoint(500, 900)));
    QCOMPARE(sheet.anchor(), QPoint(2, 3));
    QCOMPARE(sheet.current(), QPoint(500, 900));
    QCOMPARE(asked.size(), 0);
}

void TestSheetData::parkedLiesBeyondEveryAllowedSheet()
{
    SheetData sheet(SheetData::MaxCols, SheetData::MaxRows);
    sheet.park();
    QVERIFY(sheet.isParked());
}

void TestSheetData::cellHoldsOneLine_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");
    // A line break in a cell would split its row line in the sheet file and shift every row after.
    QTest::newRow("LF") << "two\nlines" << "two lines";
    QTest::newRow("CR LF") << "two\r\nlines" << "two  lines";
    QTest::newRow("lone CR") << "a\rb" << "a b";
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << "a b";
    QTest::newRow("other text as it is") << "\t\u2028\u00a0Y" << "\t\u2028\u00a0Y";
}

void TestSheetData::cellHoldsOneLine()
{
    QFETCH(QString, given);
    QFETCH(QString, kept);
    SheetData sheet(8, 101);
    sheet.setCell(3, 4, given);
    QCOMPARE(sheet.cell(3, 4), kept);
}

void TestSheetData::rowWriteAnnouncesEachChangedCell()
{
    // The grid watches its sheet before the sheet file is loaded into it: every cell a row write
    // changes must reach it, and only those.
    SheetData sheet(4, 3);
    sheet.setCell(1, 1, QStringLiteral("same"));
    sheet.setCell(3, 1, QStringLiteral("dropped"));
    sheet.setCell(5, 1, QStringLiteral("far"));
    QSignalSpy changed(&sheet, &SheetData::cellChanged);
    sheet.setRowCells(1, {QStringLiteral("new"), QStringLiteral("same"), QString()});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0), (QVariantList{0, 1}));
    QCOMPARE(changed.at(1), (QVariantList{3, 1}));
    QCOMPARE(sheet.rows(1), (QStringList{"new", "same", "", ""}));
    QCOMPARE(sheet.cell(5, 1), QStringLiteral("far"));
    sheet.setRowCells(1, {QStringLiteral("new"), QStringLiteral("same")});
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(TestSheetData)
#include "tst_SheetData.moc"
