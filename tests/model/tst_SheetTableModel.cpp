#include "model/Clock.h"
#include "model/SheetTableModel.h"
#include "model/WeekBook.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;

class TestSheetTableModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsAreNamedItemsAndRowsHoldingAMark();
    void columnsAreTheDaysOfTodaysWeek_data();
    void columnsAreTheDaysOfTodaysWeek();
    void todayMovesWithTheClock();
    void cellSaysItemDayAndState_data();
    void cellSaysItemDayAndState();
    void sheetChangesShowAtOnce();
    void markingWritesTheSheet();
};

namespace {

// A sheet as start-up leaves it: the sorted items as row titles under an empty corner.
void setItems(WeekBook &book, Sheet sheet, const QString &list)
{
    book.setItemList(sheet, list);
    book.sortItemList(sheet);
    book.showRows();
}

} // namespace

void TestSheetTableModel::init()
{
    // Friday 8 January 2027.
    Clock::setNowForTesting([] { return QDateTime(QDate(2027, 1, 8), QTime(18, 0)); });
}

void TestSheetTableModel::cleanup()
{
    Clock::setNowForTesting({});
}

void TestSheetTableModel::columnsAreTheDaysOfTodaysWeek_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("today");
    QTest::newRow("Monday") << 0 << "Mon 4 Jan" << "Monday 4 January" << false;
    QTest::newRow("today") << 4 << "Fri 8 Jan" << "Friday 8 January, today" << true;
    QTest::newRow("Sunday") << 6 << "Sun 10 Jan" << "Sunday 10 January" << false;
}

void TestSheetTableModel::columnsAreTheDaysOfTodaysWeek()
{
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    QFETCH(bool, today);
    WeekBook book;
    setItems(book, Sheet::Health, "\r\nSalmon\r\n");
    SheetTableModel model(book, Sheet::Health);
    QCOMPARE(model.todayColumn(), 4);
    QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), shown);
    QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(), said);
    QCOMPARE(model.headerData(column, Qt::Horizontal, SheetTableModel::TodayRole).toBool(), today);
    QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), today);
    QCOMPARE(model.data(model.index(0, column), SheetTableModel::TodayRole).toBool(), today);
}

// Past midnight the table's columns are those of the new day's week, with the new day marked out.
void TestSheetTableModel::todayMovesWithTheClock()
{
    WeekBook book;
    setItems(book, Sheet::Health, "\r\nSalmon\r\n");
    SheetTableModel model(book, Sheet::Health);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    model.setToday(QDate(2027, 1, 11));
    QCOMPARE(model.todayColumn(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mon 11 Jan"));
    QCOMPARE(headers.size(), 1);
    QCOMPARE(cells.size(), 1);
    model.setToday(QDate(2027, 1, 11));
    QCOMPARE(headers.size(), 1);
}

void TestSheetTableModel::rowsAreNamedItemsAndRowsHoldingAMark()
{
    WeekBook book;
    setItems(book, Sheet::Health, "\r\nSalmon\r\nApple\r\n");
    // A mark in a row without a name stays in sight; one beyond the last row never shows.
    book.sheet(Sheet::Health).setCell(3, 40, "Y");
    book.sheet(Sheet::Health).setCell(3, 101, "Y");
    SheetTableModel model(book, Sheet::Health);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("Apple"));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("Salmon"));
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("Row 41"));
    QCOMPARE(model.sheetCell(model.index(2, 2)), QPoint(3, 40));
}

void TestSheetTableModel::cellSaysItemDayAndState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("check");
    QTest::newRow("marked") << "Y"
                            << "Salmon, Tuesday, marked" << int(Qt::Checked);
    QTest::newRow("empty") << ""
                           << "Salmon, Tuesday, not marked" << int(Qt::Unchecked);
    QTest::newRow("a space, as a loaded empty cell") << " "
                                                     << "Salmon, Tuesday, not marked" << int(Qt::Unchecked);
    QTest::newRow("lower-case y is no mark") << "y"
                                             << "Salmon, Tuesday, not marked (y)" << int(Qt::Unchecked);
}

void TestSheetTableModel::cellSaysItemDayAndState()
{
    QFETCH(QString, text);
    QFETCH(QString, said);
    QFETCH(int, check);
    WeekBook book;
    setItems(book, Sheet::Exercise, "\r\nSalmon\r\n");
    book.sheet(Sheet::Exercise).setCell(2, 1, text);
    SheetTableModel model(book, Sheet::Exercise);
    const QModelIndex tuesday = model.index(0, 1);
    QCOMPARE(model.data(tuesday, Qt::AccessibleTextRole).toString(), said);
    QCOMPARE(model.data(tuesday, Qt::CheckStateRole).toInt(), check);
    QCOMPARE(model.data(tuesday, Qt::DisplayRole), QVariant());
    QVERIFY(!(model.flags(tuesday) & Qt::ItemIsUserCheckable));
}

void TestSheetTableModel::sheetChangesShowAtOnce()
{
    WeekBook book;
    setItems(book, Sheet::Indulgence, "\r\nCake\r\nCrisps\r\n");
    SheetTableModel model(book, Sheet::Indulgence);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    book.sheet(Sheet::Indulgence).setCell(5, 2, "Y");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 4));
    QVERIFY(model.isMarked(model.index(1, 4)));
    // A first mark in a row without a name brings the row into the table.
    book.sheet(Sheet::Indulgence).setCell(1, 9, "Y");
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 3);
    book.sheet(Sheet::Indulgence).setCell(1, 9, "");
    QCOMPARE(model.rowCount(), 2);
}

void TestSheetTableModel::markingWritesTheSheet()
{
    WeekBook book;
    setItems(book, Sheet::Health, "\r\nApple\r\n");
    book.sheet(Sheet::Health).setCell(7, 1, " ");
    SheetTableModel model(book, Sheet::Health);
    model.setMarked(model.index(0, 6), true);
    QCOMPARE(book.sheet(Sheet::Health).cell(7, 1), QStringLiteral("Y"));
    model.setMarked(model.index(0, 6), false);
    QCOMPARE(book.sheet(Sheet::Health).cell(7, 1), QString());
}

QTEST_GUILESS_MAIN(TestSheetTableModel)
#include "tst_SheetTableModel.moc"
