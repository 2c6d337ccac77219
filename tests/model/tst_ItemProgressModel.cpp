/*
 * Checks what the item progress table gives for a cell under different roles: the shown text, the
 * sentence for a screen reader, the caution flag and the sort value. Two fixed items, one of
 * healthy food and one indulgence, supply the figures. The data-driven tests put one item in a
 * fresh model and read a single cell of row 0; the sort test loads both items together.
 */
#include "model/ItemProgressModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using Sheet = WeekBook::Sheet;
using WeekProgress::ItemProgress;

// Lets QVariant hold an ItemProgress, which addColumn and QFETCH need for the "item" column.
Q_DECLARE_METATYPE(WeekProgress::ItemProgress)

class TestItemProgressModel : public QObject
{
    Q_OBJECT

private slots:
    void cellsSayTheirColumn_data();
    void cellsSayTheirColumn();
    void streaksShowTheirUnit_data();
    void streaksShowTheirUnit();
    void figuresSortAsNumbers();
};

namespace {

ItemProgress broccoli()
{
    // The figures are the days marked in the last 4, 12 and 52 weeks, then the current and the
    // longest streak. The current streak of 0 checks that zero takes the plural, "0 weeks".
    return {Sheet::Health, QStringLiteral("Broccoli"), 8, 28, 119, 0, 18};
}

ItemProgress chocolate()
{
    // The longest streak of 1 checks the singular, "1 week", and the current one of 3 the plural.
    return {Sheet::Indulgence, QStringLiteral("Chocolate"), 5, 20, 90, 3, 1};
}

} // namespace

// A screen reader hears each figure with what it counts, not a bare number.
void TestItemProgressModel::cellsSayTheirColumn_data()
{
    QTest::addColumn<ItemProgress>("item");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("said");
    QTest::newRow("sheet") << broccoli() << int(ItemProgressModel::SheetColumn) << "Sheet: Healthy Food";
    QTest::newRow("item") << broccoli() << int(ItemProgressModel::ItemColumn) << "Item: Broccoli";
    QTest::newRow("4 weeks") << broccoli() << int(ItemProgressModel::Days4Column)
                             << "Days marked in the last 4 weeks: 8";
    QTest::newRow("12 weeks") << broccoli() << int(ItemProgressModel::Days12Column)
                              << "Days marked in the last 12 weeks: 28";
    QTest::newRow("52 weeks") << broccoli() << int(ItemProgressModel::Days52Column)
                              << "Days marked in the last 52 weeks: 119";
    QTest::newRow("streak") << broccoli() << int(ItemProgressModel::CurrentStreakColumn)
                            << "Weeks in a row with a mark, up to the last: 0 weeks";
    QTest::newRow("longest streak") << broccoli() << int(ItemProgressModel::LongestStreakColumn)
                                    << "The most weeks in a row with a mark: 18 weeks";
    // For an indulgence the sentence says "with this indulgence" in place of "with a mark", so the
    // sheet decides the wording as well as the column.
    QTest::newRow("indulgence's streak") << chocolate() << int(ItemProgressModel::CurrentStreakColumn)
                                         << "Weeks in a row with this indulgence, up to the last: 3 weeks";
    QTest::newRow("indulgence's longest") << chocolate() << int(ItemProgressModel::LongestStreakColumn)
                                          << "The most weeks in a row with this indulgence: 1 week";
}

void TestItemProgressModel::cellsSayTheirColumn()
{
    QFETCH(ItemProgress, item);
    QFETCH(int, column);
    QFETCH(QString, said);
    ItemProgressModel model;
    model.setItems({item});
    QCOMPARE(model.index(0, column).data(Qt::AccessibleTextRole).toString(), said);
}

void TestItemProgressModel::streaksShowTheirUnit_data()
{
    QTest::addColumn<ItemProgress>("item");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("caution");
    QTest::newRow("none") << broccoli() << int(ItemProgressModel::CurrentStreakColumn) << "0 weeks" << false;
    QTest::newRow("many") << broccoli() << int(ItemProgressModel::LongestStreakColumn) << "18 weeks" << false;
    // A run of an indulgence is no good news, and shows it.
    QTest::newRow("an indulgence's") << chocolate() << int(ItemProgressModel::CurrentStreakColumn) << "3 weeks indulged"
                                     << true;
    QTest::newRow("an indulgence's one") << chocolate() << int(ItemProgressModel::LongestStreakColumn)
                                         << "1 week indulged" << true;
    // Caution belongs to the streak columns: an indulgence's day count stays a bare number without
    // the flag.
    QTest::newRow("an indulgence's days") << chocolate() << int(ItemProgressModel::Days4Column) << "5" << false;
}

void TestItemProgressModel::streaksShowTheirUnit()
{
    QFETCH(ItemProgress, item);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(bool, caution);
    ItemProgressModel model;
    model.setItems({item});
    QCOMPARE(model.index(0, column).data().toString(), shown);
    // A cell with no value for this role passes as false too, because toBool() on an invalid
    // QVariant gives false.
    QCOMPARE(model.index(0, column).data(ItemProgressModel::CautionRole).toBool(), caution);
}

void TestItemProgressModel::figuresSortAsNumbers()
{
    ItemProgressModel model;
    // Attached while the model is still empty, so that it also watches the signals setItems()
    // sends; in QtTest mode a broken model rule fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems({broccoli(), chocolate()});
    // Sorted by its shown text, "18 weeks" would come before "3 weeks indulged"; the bare number
    // keeps 3 before 18.
    QCOMPARE(model.index(0, ItemProgressModel::LongestStreakColumn).data(ItemProgressModel::SortRole), QVariant(18));
    // The sheet sorts by its enum value, Indulgence being 1, and so in the order of the sheets
    // rather than by the letters of their titles.
    QCOMPARE(model.index(1, ItemProgressModel::SheetColumn).data(ItemProgressModel::SortRole), QVariant(1));
    QCOMPARE(model.index(1, ItemProgressModel::ItemColumn).data(ItemProgressModel::SortRole),
             QVariant(QStringLiteral("Chocolate")));
}

// No GUI application is needed, as the model is read directly without a view.
QTEST_GUILESS_MAIN(TestItemProgressModel)
#include "tst_ItemProgressModel.moc"
