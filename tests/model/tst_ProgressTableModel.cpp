#include "model/ItemProgressModel.h"
#include "model/ProgressTableModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using Status = ArchivedWeek::Status;
using Range = ProgressTableModel::Range;

Q_DECLARE_METATYPE(WeekProgress::ScorePoint)

class TestProgressTableModel : public QObject
{
    Q_OBJECT

private slots:
    void runningTotalCountsBackFromWhereItStands();
    void rangeChoosesTheWeeks_data();
    void rangeChoosesTheWeeks();
    void weekIsToldWithItsDatesAndSheets_data();
    void weekIsToldWithItsDatesAndSheets();
    void averageTakesFourCalendarWeeks();
    void rangeGivesTheTimeAxis_data();
    void rangeGivesTheTimeAxis();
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

WeekProgress::ScorePoint marked(QDate date, WeekProgress::ScorePoint::Marks marks)
{
    WeekProgress::ScorePoint point = dated(date, 30 * marks[0] - 20 * marks[1] + 50 * marks[2]);
    point.marks = marks;
    return point;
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

void TestProgressTableModel::weekIsToldWithItsDatesAndSheets_data()
{
    QTest::addColumn<WeekProgress::ScorePoint>("point");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a Sunday's Calculate")
        << marked(QDate(2026, 12, 13), {4, 2, 1})
        << "Week of 7 to 13 December 2026, calculated Sunday 13 December 2026: score 000130; Healthy Food 120, "
           "Indulgences -40, Exercises 50; average of 4 weeks 130; running total 000130";
    QTest::newRow("a week across two months")
        << marked(QDate(2026, 12, 2), {1, 0, 0})
        << "Week of 30 November to 6 December 2026, calculated Wednesday 2 December 2026: score 000030; Healthy "
           "Food 30, Indulgences 0, Exercises 0; average of 4 weeks 30; running total 000030";
    QTest::newRow("a week across two years")
        << marked(QDate(2027, 1, 3), {0, 0, 2})
        << "Week of 28 December 2026 to 3 January 2027, calculated Sunday 3 January 2027: score 000100; Healthy "
           "Food 0, Indulgences 0, Exercises 100; average of 4 weeks 100; running total 000100";
    QTest::newRow("not kept, its marks not known")
        << dated(QDate(2026, 12, 13), -20, Status::NotKept)
        << "Week of 7 to 13 December 2026, calculated Sunday 13 December 2026: score -000020, not added to the "
           "totals; average of 4 weeks -20; running total 000000";
    QTest::newRow("undated") << undated(450) << "Undated week 1: score 000450; average of 4 weeks 450; running total 000450";
}

void TestProgressTableModel::weekIsToldWithItsDatesAndSheets()
{
    QFETCH(WeekProgress::ScorePoint, point);
    QFETCH(QString, spoken);
    ProgressTableModel model;
    model.setRange(Range::Everything);
    model.setWeeks({point}, point.status == Status::Kept ? point.score.value_or(0) : 0, Today);
    QCOMPARE(model.shownWeeks().value(0).spoken, spoken);
    QCOMPARE(model.data(model.index(0, ProgressTableModel::WeekColumn), Qt::AccessibleTextRole).toString(), spoken);
}

// Weeks without a Calculate count for nothing: the mean is of the weeks calculated in the four.
void TestProgressTableModel::averageTakesFourCalendarWeeks()
{
    ProgressTableModel model;
    model.setRange(Range::Everything);
    model.setWeeks({undated(40), undated(80), dated(QDate(2026, 10, 4), 100), dated(QDate(2026, 10, 11), 200),
                    dated(QDate(2026, 10, 25), 300), dated(QDate(2026, 11, 1), 400),
                    dated(QDate(2026, 11, 1), -100, Status::NotKept), dated(QDate(2026, 11, 29), 500)},
                   1620, Today);
    QList<double> averages;
    for (const ProgressTableModel::Week &week : model.shownWeeks())
        averages << week.average;
    // A second Calculate in a week is a week's score of its own, there as in the totals.
    QCOMPARE(averages, (QList<double>{40, 60, 100, 150, 200, 300, 200, 500}));
}

void TestProgressTableModel::rangeGivesTheTimeAxis_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<QList<WeekProgress::ScorePoint>>("points");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const QList<WeekProgress::ScorePoint> weeks{undated(30), dated(QDate(2025, 6, 1), 30), dated(QDate(2026, 9, 28), 30),
                                                dated(QDate(2026, 12, 6), 30)};
    // Today is in the week of 14 December, not calculated yet: the axis ends with the week before.
    QTest::newRow("12 weeks") << Range::Last12Weeks << weeks << QDate(2026, 9, 28) << QDate(2026, 12, 7);
    QTest::newRow("a year") << Range::LastYear << weeks << QDate(2025, 12, 22) << QDate(2026, 12, 7);
    QTest::newRow("everything") << Range::Everything << weeks << QDate(2025, 5, 26) << QDate(2026, 12, 7);
    QTest::newRow("this week calculated") << Range::Last12Weeks << (weeks + QList{dated(QDate(2026, 12, 14), 30)})
                                          << QDate(2026, 9, 28) << QDate(2026, 12, 14);
    QTest::newRow("undated weeks only") << Range::Everything << QList{undated(30)} << QDate() << QDate();
}

void TestProgressTableModel::rangeGivesTheTimeAxis()
{
    QFETCH(Range, range);
    QFETCH(QList<WeekProgress::ScorePoint>, points);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    ProgressTableModel model;
    model.setRange(range);
    model.setWeeks(points, 120, Today);
    QCOMPARE(model.shownFrom(), from);
    QCOMPARE(model.shownTo(), to);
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
