#include "model/SheetData.h"
#include "platform/StringGrid.h"
#include "platform/StringGridAccessible.h"

#include <QAccessible>
#include <QTest>

// A screen reader hears each cell of a week sheet as its item, its day and its mark.
class TestEmiStringGridAccessible : public QObject
{
    Q_OBJECT

private slots:
    void cellsNameItemDayAndMark_data();
    void cellsNameItemDayAndMark();
    void childAtFindsTheCellUnderAPoint();
    void tableOffersEveryCell();
    void titleCellsAreTheHeaders_data();
    void titleCellsAreTheHeaders();
    void selectedCellsFollowTheSelection();
    void captionAndSummary();
};

namespace {

std::unique_ptr<StringGrid> makeSheet()
{
    auto grid = std::make_unique<StringGrid>();
    grid->resize(839, 473);
    grid->setColCount(8);
    grid->setRowCount(101);
    grid->setColTitles({"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"});
    grid->setRowTitles({"", "Salmon", "Beans"});
    grid->setCell(2, 1, "Y");
    grid->setCell(3, 2, " ");
    grid->setCell(4, 2, "y");
    return grid;
}

} // namespace

void TestEmiStringGridAccessible::cellsNameItemDayAndMark_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("marked") << 2 << 1 << "Salmon, Tuesday, marked";
    QTest::newRow("loaded empty cell") << 3 << 2 << "Beans, Wednesday, not marked";
    QTest::newRow("other text") << 4 << 2 << "Beans, Thursday, not marked (y)";
    QTest::newRow("row without an item") << 1 << 5 << "Row 6, Monday, not marked";
    QTest::newRow("day title") << 7 << 0 << "SUN";
}

void TestEmiStringGridAccessible::cellsNameItemDayAndMark()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, name);
    auto grid = makeSheet();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid.get());
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->childCount(), 8 * 101);
    QAccessibleInterface *cell = table->child(row * 8 + col);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(cell->state().checked, grid->cell(col, row) == QLatin1String("Y"));
    QCOMPARE(table->indexOfChild(cell), row * 8 + col);
}

void TestEmiStringGridAccessible::childAtFindsTheCellUnderAPoint()
{
    auto grid = makeSheet();
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid.get());
    const QRect r = grid->cellRect(2, 1);
    const QPoint global = grid->viewport()->mapToGlobal(r.center());
    QAccessibleInterface *cell = table->childAt(global.x(), global.y());
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, Tuesday, marked"));
}

// What a screen reader's table commands ask: the counts, a cell by row and column, nothing outside.
void TestEmiStringGridAccessible::tableOffersEveryCell()
{
    auto grid = makeSheet();
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(grid.get())->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 101);
    QCOMPARE(table->columnCount(), 8);
    QAccessibleInterface *cell = table->cellAt(1, 2);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, Tuesday, marked"));
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), 1);
    QCOMPARE(place->columnIndex(), 2);
    QCOMPARE(place->rowExtent(), 1);
    QCOMPARE(place->columnExtent(), 1);
    QCOMPARE(place->table(), QAccessible::queryAccessibleInterface(grid.get()));
    // The same cell however it is reached.
    QCOMPARE(QAccessible::queryAccessibleInterface(grid.get())->child(1 * 8 + 2), cell);
    QVERIFY(!table->cellAt(101, 0));
    QVERIFY(!table->cellAt(0, 8));
    QVERIFY(!table->cellAt(-1, 0));
}

void TestEmiStringGridAccessible::titleCellsAreTheHeaders_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("item");
    QTest::newRow("marking cell") << 2 << 1 << "TUE" << "Salmon";
    QTest::newRow("row without an item") << 7 << 60 << "SUN" << "";
    // The screen reader finds a column's header through the cell of row 0, a row's through column 0.
    QTest::newRow("day title") << 3 << 0 << "WED" << "";
    QTest::newRow("item title") << 0 << 2 << "" << "Beans";
}

void TestEmiStringGridAccessible::titleCellsAreTheHeaders()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, day);
    QFETCH(QString, item);
    auto grid = makeSheet();
    QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(grid.get());
    QAccessibleTableCellInterface *cell = sheet->tableInterface()->cellAt(row, col)->tableCellInterface();
    const QList<QAccessibleInterface *> dayHeader = cell->columnHeaderCells();
    const QList<QAccessibleInterface *> itemHeader = cell->rowHeaderCells();
    QCOMPARE(dayHeader.size(), 1);
    QCOMPARE(itemHeader.size(), 1);
    QCOMPARE(dayHeader.first(), sheet->tableInterface()->cellAt(0, col));
    QCOMPARE(dayHeader.first()->role(), col == 0 ? QAccessible::RowHeader : QAccessible::ColumnHeader);
    QCOMPARE(itemHeader.first(), sheet->tableInterface()->cellAt(row, 0));
    QCOMPARE(itemHeader.first()->role(), QAccessible::RowHeader);
    QCOMPARE(sheet->tableInterface()->columnDescription(col), day);
    QCOMPARE(sheet->tableInterface()->rowDescription(row), item);
}

void TestEmiStringGridAccessible::selectedCellsFollowTheSelection()
{
    auto grid = makeSheet();
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(grid.get())->tableInterface();
    grid->sheet().park();
    QCOMPARE(table->selectedCellCount(), 0);
    QVERIFY(table->selectedCells().isEmpty());
    grid->setSelection(QRect(QPoint(4, 5), QPoint(4, 5)));
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface *>{table->cellAt(5, 4)});
    QVERIFY(table->cellAt(5, 4)->tableCellInterface()->isSelected());
    QVERIFY(table->cellAt(5, 4)->state().selected);
    QVERIFY(!table->cellAt(5, 3)->tableCellInterface()->isSelected());
    QCOMPARE(table->selectedRowCount(), 0);
    // A whole row of days: the row counts as selected, its title does not.
    grid->setSelection(QRect(QPoint(1, 5), QPoint(7, 5)));
    QCOMPARE(table->selectedCellCount(), 7);
    QCOMPARE(table->selectedRows(), QList<int>{5});
    QVERIFY(!table->cellAt(5, 0)->tableCellInterface()->isSelected());
    QVERIFY(table->selectedColumns().isEmpty());
    QVERIFY(!table->selectRow(3));
}

void TestEmiStringGridAccessible::captionAndSummary()
{
    auto grid = makeSheet();
    grid->setAccessibleName(QStringLiteral("Healthy Food sheet"));
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(grid.get())->tableInterface();
    QVERIFY(table->caption());
    QCOMPARE(table->caption()->text(QAccessible::Name), QStringLiteral("Healthy Food sheet"));
    QVERIFY(table->summary());
    QCOMPARE(table->summary()->text(QAccessible::Name), QStringLiteral("2 items, 7 days, 1 marked"));
    grid->setCell(5, 2, QStringLiteral("Y"));
    QCOMPARE(table->summary()->text(QAccessible::Name), QStringLiteral("2 items, 7 days, 2 marked"));
    grid->setRowTitles({"", "Salmon"});
    QCOMPARE(table->summary()->text(QAccessible::Name), QStringLiteral("1 item, 7 days, 2 marked"));
}

QTEST_MAIN(TestEmiStringGridAccessible)
#include "tst_StringGridAccessible.moc"
