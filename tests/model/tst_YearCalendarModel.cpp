/*
 * Checks the model behind a year's calendar, with a row for each weekday from Monday and a column
 * for each week the year touches. calendarOf() fills a model from a small fixed archive: first the
 * weeks, then the year, then the subject, which is one item or, without an item, the whole sheet.
 * Tests of days go from a date to its cell with indexOf() and read state, spoken text and shade
 * through roles. Tests of the grid and its headings need only a year.
 */
#include "common/ArchiveWeeks.h"
#include "model/YearCalendarModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;
using DayState = YearCalendarModel::DayState;

// Lets a test data column hold an optional item; addColumn() and QFETCH work through Qt's meta
// types.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestYearCalendarModel : public QObject
{
    Q_OBJECT

private slots:
    void weeksAreColumns_data();
    void weeksAreColumns();
    void daysAreCellsOfTheYear_data();
    void daysAreCellsOfTheYear();
    void eachDaySaysItself_data();
    void eachDaySaysItself();
    void sheetShadesByItemsMarked();
    void monthsStandOverTheirFirstWeek();
    void summaryTellsTheYear();
    void subjectAndYearChangeTheDays();
};

namespace {

// Handed to the model in place of the real date, so that "today" and "to come" give the same
// results whenever the tests run.
const QDate Today(2026, 12, 16); // a Wednesday

// March 2026: Salmon on Tuesday the 3rd; Kale (in two rows) on Monday and Tuesday; the week of the
// 9th without a Calculate; this week's Calculate made early, on Tuesday the 15th.
QList<ArchivedWeek> someWeeks()
{
    // The time is that of the Calculate, here on Sunday 8 March, so the week began on Monday the
    // 2nd. Place in the pattern gives the day: "-T-----" is Tuesday the 3rd.
    return {week("2026-03-08 20:00:00", 90)
                .item(Sheet::Health, "Salmon", "-T-----")
                .item(Sheet::Health, "Kale", "MT-----")
                .item(Sheet::Health, "Kale", "-T-----")
                .item(Sheet::Health, "Apples", "-T-----")
                .item(Sheet::Health, "Broccoli", "-T-----"),
            week("2026-03-22 20:00:00", 30).item(Sheet::Health, "Kale", "---T---"),
            week("2026-12-15 08:00:00", 30).item(Sheet::Health, "Salmon", "M------")};
}

// The model belongs to the parent, so the pointer is good only while that object lives; the tests
// keep an owner on the stack.
YearCalendarModel *calendarOf(QObject *parent, const std::optional<QString> &item)
{
    auto *model = new YearCalendarModel(parent);
    const QList<ArchivedWeek> weeks = someWeeks();
    model->setWeeks(weeks, WeekProgress::calendarWeeks(weeks), Today);
    model->setYear(2026);
    model->setSubject(Sheet::Health, item);
    return model;
}

} // namespace

void TestYearCalendarModel::weeksAreColumns_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("columns");
    // Days of the first week before 1 January count too: 3 + 365 = 368 days, which is 52 weeks and
    // 4 days, so 53 columns.
    QTest::newRow("2026, Thursday to Thursday") << 2026 << 53;
    QTest::newRow("2018, Monday to Monday") << 2018 << 53;
    // A leap year from a Sunday to a Monday touches 54 weeks.
    QTest::newRow("2012, Sunday to Monday") << 2012 << 54;
}

void TestYearCalendarModel::weeksAreColumns()
{
    QFETCH(int, year);
    QFETCH(int, columns);
    YearCalendarModel model;
    // Attached before the year is set, so it also watches the model change its size and reports
    // broken model rules as test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setYear(year);
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.columnCount(), columns);
}

void TestYearCalendarModel::daysAreCellsOfTheYear_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    // Column 0 starts on Monday 29 December 2025; a cell outside the year has a place in the grid
    // but no date.
    QTest::newRow("Monday before the year") << 0 << 0 << QDate();
    QTest::newRow("1 January, a Thursday") << 3 << 0 << QDate(2026, 1, 1);
    QTest::newRow("Sunday 4 January") << 6 << 0 << QDate(2026, 1, 4);
    QTest::newRow("Monday 5 January") << 0 << 1 << QDate(2026, 1, 5);
    // 364 days after 1 January, plus the 3 cells before it, is 367 = 52 * 7 + 3: column 52, row 3.
    QTest::newRow("31 December") << 3 << 52 << QDate(2026, 12, 31);
    QTest::newRow("Friday after the year") << 4 << 52 << QDate();
}

void TestYearCalendarModel::daysAreCellsOfTheYear()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    YearCalendarModel model;
    model.setYear(2026);
    const QModelIndex cell = model.index(row, column);
    QCOMPARE(model.dateAt(cell), date);
    // Cells outside the year are disabled and have no state, so a view can tell them from days
    // without a mark.
    QCOMPARE(model.flags(cell).testFlag(Qt::ItemIsEnabled), date.isValid());
    QCOMPARE(cell.data(YearCalendarModel::StateRole).isValid(), date.isValid());
    if (date.isValid())
        QCOMPARE(model.indexOf(date), cell);
}

void TestYearCalendarModel::eachDaySaysItself_data()
{
    QTest::addColumn<std::optional<QString>>("item");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("said");
    const std::optional<QString> salmon(QStringLiteral("Salmon"));
    const std::optional<QString> sheet;
    QTest::newRow("marked") << salmon << QDate(2026, 3, 3) << int(DayState::Marked)
                            << "Salmon, Tuesday 3 March 2026, marked";
    QTest::newRow("not marked") << salmon << QDate(2026, 3, 2) << int(DayState::NotMarked)
                                << "Salmon, Monday 2 March 2026, not marked";
    // No archived week covers 9 to 15 March, which is told apart from a calculated week without a
    // mark.
    QTest::newRow("no Calculate") << salmon << QDate(2026, 3, 10) << int(DayState::NotCalculated)
                                  << "Salmon, Tuesday 10 March 2026, no Calculate that week";
    // The Calculate was on Tuesday, yet Wednesday is "not marked": a Calculate covers its whole
    // week, up to today.
    QTest::newRow("today, calculated early") << salmon << QDate(2026, 12, 16) << int(DayState::NotMarked)
                                             << "Salmon, Wednesday 16 December 2026, not marked";
    // Same calculated week as the row above, but a date after today is "to come" all the same.
    QTest::newRow("tomorrow") << salmon << QDate(2026, 12, 17) << int(DayState::ToCome)
                              << "Salmon, Thursday 17 December 2026, to come";
    // Kale's two rows count as one item.
    QTest::newRow("the sheet") << sheet << QDate(2026, 3, 3) << int(DayState::Marked)
                               << "Healthy Food, Tuesday 3 March 2026, 4 items marked";
    QTest::newRow("the sheet, one item") << sheet << QDate(2026, 3, 2) << int(DayState::Marked)
                                         << "Healthy Food, Monday 2 March 2026, 1 item marked";
    QTest::newRow("the sheet, none") << sheet << QDate(2026, 3, 4) << int(DayState::NotMarked)
                                     << "Healthy Food, Wednesday 4 March 2026, nothing marked";
}

void TestYearCalendarModel::eachDaySaysItself()
{
    QFETCH(std::optional<QString>, item);
    QFETCH(QDate, date);
    QFETCH(int, state);
    QFETCH(QString, said);
    QObject owner;
    YearCalendarModel *model = calendarOf(&owner, item);
    const QModelIndex day = model->indexOf(date);
    QCOMPARE(day.data(YearCalendarModel::StateRole).toInt(), state);
    QCOMPARE(day.data(Qt::AccessibleTextRole).toString(), said);
    QCOMPARE(day.data(Qt::ToolTipRole).toString(), said);
}

// The day with the most items marked is the deepest; one item of four is still a shade.
void TestYearCalendarModel::sheetShadesByItemsMarked()
{
    QObject owner;
    YearCalendarModel *sheet = calendarOf(&owner, std::nullopt);
    // Four different items are marked on the 3rd, the most on any day, which gives the top level
    // 4.
    QCOMPARE(sheet->indexOf(QDate(2026, 3, 3)).data(YearCalendarModel::LevelRole).toInt(), 4);
    QCOMPARE(sheet->indexOf(QDate(2026, 3, 2)).data(YearCalendarModel::LevelRole).toInt(), 1);
    QCOMPARE(sheet->indexOf(QDate(2026, 3, 4)).data(YearCalendarModel::LevelRole).toInt(), 0);
    YearCalendarModel *kale = calendarOf(&owner, QStringLiteral("Kale"));
    // For a single item a marked day has the full level; this same Monday is only level 1 for the
    // sheet.
    QCOMPARE(kale->indexOf(QDate(2026, 3, 2)).data(YearCalendarModel::LevelRole).toInt(), 4);
}

void TestYearCalendarModel::monthsStandOverTheirFirstWeek()
{
    YearCalendarModel model;
    model.setYear(2026);
    QStringList months;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString month = model.headerData(column, Qt::Horizontal).toString();
        // Only a column whose week holds the first of a month has a heading; the column number is
        // kept with it to check the place.
        if (!month.isEmpty())
            months << QStringLiteral("%1 %2").arg(column).arg(month);
    }
    // 1 February 2026 is a Sunday, the last day of the week of 26 January.
    QCOMPARE(months,
             (QStringList{"0 Jan", "4 Feb", "8 Mar", "13 Apr", "17 May", "22 Jun", "26 Jul", "30 Aug", "35 Sep",
                          "39 Oct", "43 Nov", "48 Dec"}));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("Tue"));
    QCOMPARE(model.headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(), QStringLiteral("Tuesday"));
}

void TestYearCalendarModel::summaryTellsTheYear()
{
    QObject owner;
    // The two days are 3 March and 14 December, the Monday of the week calculated on the 15th.
    QCOMPARE(calendarOf(&owner, QStringLiteral("Salmon"))->summary(),
             QStringLiteral("Salmon: marked on 2 days of 2026"));
    QCOMPARE(calendarOf(&owner, QStringLiteral("Apples"))->summary(),
             QStringLiteral("Apples: marked on 1 day of 2026"));
    // Days are counted, not marks: 2, 3 and 19 March and 14 December, the 3rd once despite its
    // four items.
    QCOMPARE(calendarOf(&owner, std::nullopt)->summary(),
             QStringLiteral("Healthy Food: something marked on 4 days of 2026"));
}

void TestYearCalendarModel::subjectAndYearChangeTheDays()
{
    QObject owner;
    YearCalendarModel *model = calendarOf(&owner, QStringLiteral("Salmon"));
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies start after calendarOf() has set the year and subject, so they count only the
    // changes made below.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    model->setSubject(Sheet::Health, QStringLiteral("Kale"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->indexOf(QDate(2026, 3, 19)).data(YearCalendarModel::StateRole).toInt(), int(DayState::Marked));
    // Setting the same subject again must send no signal.
    model->setSubject(Sheet::Health, QStringLiteral("Kale"));
    QCOMPARE(changed.count(), 1);
    model->setYear(2025);
    // A new year resets the model, as every cell gets another date even when the column count
    // stays 53. The count of 1 also shows that changing the subject did not reset it.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model->columnCount(), 53);
    // Kale was marked on 19 March 2026; the same day of 2025 has no archived week, so marks go by
    // the full date.
    QCOMPARE(model->indexOf(QDate(2025, 3, 19)).data(YearCalendarModel::StateRole).toInt(),
             int(DayState::NotCalculated));
}

QTEST_GUILESS_MAIN(TestYearCalendarModel)
#include "tst_YearCalendarModel.moc"
