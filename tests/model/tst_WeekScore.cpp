#include "model/SheetData.h"
#include "model/WeekScore.h"

#include <QTest>

namespace {

// A cell given by column, row and text.
struct CellText
{
    int col;
    int row;
    QString text;
};

using Cells = QList<CellText>;

void fill(SheetData &sheet, const Cells &cells)
{
    for (const CellText &cell : cells)
        sheet.setCell(cell.col, cell.row, cell.text);
}

// n marks down the Monday column.
Cells marks(int n)
{
    Cells cells;
    for (int r = 1; r <= n; ++r)
        cells.append({1, r, QStringLiteral("Y")});
    return cells;
}

} // namespace

Q_DECLARE_METATYPE(Cells)

class tst_WeekScore : public QObject
{
    Q_OBJECT

private slots:
    void scoresMarks_data();
    void scoresMarks();
    void clearingKeepsOtherTexts();
    void clearingIgnoresCellsBeyondCounts();
    void runningTotalWraps_data();
    void runningTotalWraps();
};

void tst_WeekScore::scoresMarks_data()
{
    QTest::addColumn<Cells>("health");
    QTest::addColumn<Cells>("indulgences");
    QTest::addColumn<Cells>("exercises");
    QTest::addColumn<int>("healthCount");
    QTest::addColumn<qint32>("score");

    QTest::newRow("no marks") << Cells() << Cells() << Cells() << 0 << 0;
    QTest::newRow("2 healthy, 1 indulgence, 1 exercise") << marks(2) << marks(1) << marks(1) << 2 << 90;
    QTest::newRow("3 indulgences") << Cells() << marks(3) << Cells() << 0 << -60;
    QTest::newRow("1 healthy, 2 indulgences") << marks(1) << marks(2) << Cells() << 1 << -10;
    QTest::newRow("1 healthy, 1 indulgence") << marks(1) << marks(1) << Cells() << 1 << 10;
    QTest::newRow("one exercise") << Cells() << Cells() << marks(1) << 0 << 50;
    // An item named Y makes its row title a mark.
    QTest::newRow("row title Y") << Cells{{0, 3, "Y"}} << Cells() << Cells() << 1 << 30;
    QTest::newRow("corner and day title Y") << Cells{{0, 0, "Y"}, {7, 0, "Y"}} << Cells() << Cells() << 2 << 60;
    QTest::newRow("last cell within counts") << Cells{{7, 100, "Y"}} << Cells() << Cells() << 1 << 30;
    QTest::newRow("near misses are no marks")
        << Cells{{1, 1, "y"}, {1, 2, " Y"}, {1, 3, "Y "}, {1, 4, " "}, {1, 5, "YY"}, {2, 1, "Salmon"}}
        << Cells{{1, 1, "y"}} << Cells{{1, 1, " Y"}} << 0 << 0;
    QTest::newRow("cells beyond the counts")
        << Cells{{8, 1, "Y"}, {1, 101, "Y"}, {8, 101, "Y"}, {-1, 0, "Y"}, {0, -1, "Y"}}
        << Cells() << Cells() << 0 << 0;
}

void tst_WeekScore::scoresMarks()
{
    QFETCH(Cells, health);
    QFETCH(Cells, indulgences);
    QFETCH(Cells, exercises);
    QFETCH(int, healthCount);
    QFETCH(qint32, score);

    SheetData healthSheet(8, 101);
    SheetData indulgenceSheet(8, 101);
    SheetData exerciseSheet(8, 101);
    fill(healthSheet, health);
    fill(indulgenceSheet, indulgences);
    fill(exerciseSheet, exercises);

    QCOMPARE(markCount(healthSheet), healthCount);
    QCOMPARE(weekScore(healthSheet, indulgenceSheet, exerciseSheet), score);
}

void tst_WeekScore::clearingKeepsOtherTexts()
{
    SheetData sheet(8, 101);
    const Cells kept{{1, 1, "y"}, {1, 2, " Y"}, {1, 3, "Y "}, {1, 4, " "}, {0, 1, "Salmon"}, {1, 0, "MON"}};
    fill(sheet, kept);
    fill(sheet, {{2, 1, "Y"}, {0, 5, "Y"}, {0, 0, "Y"}, {7, 100, "Y"}});

    clearMarks(sheet);

    QCOMPARE(markCount(sheet), 0);
    for (const CellText &cell : kept)
        QCOMPARE(sheet.cell(cell.col, cell.row), cell.text);
    QCOMPARE(sheet.cell(2, 1), QString());
    QCOMPARE(sheet.cell(0, 5), QString());
    QCOMPARE(sheet.cell(0, 0), QString());
}

void tst_WeekScore::clearingIgnoresCellsBeyondCounts()
{
    // Text beyond the counts is never shown or saved, and clearing leaves it alone too.
    SheetData sheet(8, 101);
    fill(sheet, {{8, 1, "Y"}, {1, 101, "Y"}});
    clearMarks(sheet);
    QCOMPARE(sheet.cell(8, 1), QStringLiteral("Y"));
    QCOMPARE(sheet.cell(1, 101), QStringLiteral("Y"));
}

void tst_WeekScore::runningTotalWraps_data()
{
    QTest::addColumn<qint32>("total");
    QTest::addColumn<qint32>("amount");
    QTest::addColumn<qint32>("added");
    QTest::addColumn<qint32>("subtracted");
    QTest::newRow("inside the range") << 100 << 30 << 130 << 70;
    QTest::newRow("past the top") << qint32(2147483640) << 30 << qint32(-2147483626) << qint32(2147483610);
    QTest::newRow("past the bottom") << qint32(-2147483640) << -30 << qint32(2147483626) << qint32(-2147483610);
    QTest::newRow("subtracting the lowest") << 0 << qint32(-2147483647 - 1) << qint32(-2147483647 - 1)
                                            << qint32(-2147483647 - 1);
}

void tst_WeekScore::runningTotalWraps()
{
    // Compiled with the undefined-behaviour sanitizer, a signed overflow here fails the test.
    QFETCH(qint32, total);
    QFETCH(qint32, amount);
    QFETCH(qint32, added);
    QFETCH(qint32, subtracted);
    QCOMPARE(addToTotal(total, amount), added);
    QCOMPARE(subtractFromTotal(total, amount), subtracted);
}

QTEST_GUILESS_MAIN(tst_WeekScore)
#include "tst_WeekScore.moc"
