#include "model/ItemProgressModel.h"
#include "model/ProgressTableModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using Status = ArchivedWeek::Status;
using Range = ProgressTableModel::Range;

class TestProgressTableModel : public QObject
{
    Q_OBJECT

private slots:
    void runningTotalCountsBackFromWhereItStands();
    void rangeChoosesTheWeeks_data();
    void rangeChoosesTheWeeks();
    void itemsSortAsNumbers();
};

namespace {

WeekProgress::ScorePoint dated(QDate date, qint32 score, Status status = Status::Kept)
{
    return {date, QTime(19, 30), score, status, 0};
}

WeekProgress::ScorePoint undated(std::optional<qint32> score)
{
    return {QDate(), QTime(), score, Status::Kept, -1};
}

QString cell(const ProgressTableModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

const QDate Today(2026, 12, 16); // a Wednesday

} // namespace

void TestProgressTableModel::runningTotalCountsBackFromWhereItStands()
{
    ProgressTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRange(Range::Everything);
    // A total of 500 that began at 100 before the first week it knows of.
    model.setWeeks({undated(150), undated(std::nullopt), dated(QDate(2026, 12, 6), 90),
                    dated(QDate(2026, 12, 13), -20, Status::NotKept), dated(QDate(2026, 12, 14), 160)},
                   500, Today);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(cell(model, 0, 0), QStringLiteral("Undated 1"));
    QCOMPARE(cell(model, 1, 1), QStringLiteral("not a number"));
    QCOMPARE(cell(model, 3, 1), QStringLiteral("-000020"));
    const QStringList totals{"000250", "000250", "000340", "000340", "000500"};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(cell(model, row, ProgressTableModel::RunningTotalColumn), totals.at(row));
    const QList<ProgressTableModel::Week> weeks = model.shownWeeks();
    QVERIFY(!weeks.at(0).dated);
    QCOMPARE(weeks.at(4).score, 160);
    QVERIFY(weeks.at(3).spoken.contains(QStringLiteral("not added to the totals")));
    QVERIFY(weeks.at(4).spoken.endsWith(QStringLiteral("running total 000500")));
}

void TestProgressTableModel::rangeChoosesTheWeeks_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<int>("rows");
    QTest::newRow("12 weeks: from the Monday 11 weeks back") << Range::Last12Weeks << 2;
    QTest::newRow("a year") << Range::LastYear << 3;
    QTest::newRow("everything, the undated first") << Range::Everything << 5;
}

void TestProgressTableModel::rangeChoosesTheWeeks()
{
    QFETCH(Range, range);
    QFETCH(int, rows);
    ProgressTableModel model;
    model.setWeeks({undated(30), dated(QDate(2025, 6, 1), 30), dated(QDate(2026, 3, 1), 30),
                    dated(QDate(2026, 9, 28), 30), dated(QDate(2026, 12, 14), 30)},
                   150, Today);
    model.setRange(range);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.shownWeeks().size(), rows);
}

void TestProgressTableModel::itemsSortAsNumbers()
{
    ItemProgressModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    WeekProgress::ItemProgress salmon;
    salmon.name = QStringLiteral("Salmon");
    salmon.daysIn4Weeks = 10;
    salmon.longestStreak = 3;
    WeekProgress::ItemProgress run;
    run.sheet = WeekBook::Sheet::Exercise;
    run.name = QStringLiteral("Run");
    run.daysIn4Weeks = 9;
    model.setItems({salmon, run});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1, ItemProgressModel::SheetColumn)).toString(), QStringLiteral("Exercises"));
    // Numbers, so that 10 sorts after 9.
    QCOMPARE(model.data(model.index(0, ItemProgressModel::Days4Column)).typeId(), QMetaType::Int);
    QVERIFY(model.headerData(ItemProgressModel::LongestStreakColumn, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("in a row")));
}

QTEST_GUILESS_MAIN(TestProgressTableModel)
#include "tst_ProgressTableModel.moc"
