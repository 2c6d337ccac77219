#include "platform/EmiStringGrid.h"
#include "platform/EmiStringGridAccessible.h"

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
};

namespace {

std::unique_ptr<TEmiStringGrid> makeSheet()
{
    auto grid = std::make_unique<TEmiStringGrid>();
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
    QTest::newRow("marked") << 2 << 1 << "Salmon, TUE, marked";
    QTest::newRow("loaded empty cell") << 3 << 2 << "Beans, WED, not marked";
    QTest::newRow("other text") << 4 << 2 << "Beans, THU, y";
    QTest::newRow("row without an item") << 1 << 5 << "row 6, MON, not marked";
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
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, TUE, marked"));
}

QTEST_MAIN(TestEmiStringGridAccessible)
#include "tst_EmiStringGridAccessible.moc"
