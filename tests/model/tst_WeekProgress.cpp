#include "common/ArchiveWeeks.h"
#include "model/ItemTally.h"
#include "model/WeekProgress.h"

#include <QTest>

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;
using WeekProgress::ItemProgress;
using WeekProgress::ScorePoint;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ArchivedWeek)

namespace {

// A year of weeks calculated on Sunday evenings, with gaps, a week calculated twice and a week
// removed from the totals.
QList<ArchivedWeek> yearOfWeeks()
{
    return {
        week("2025-12-14 20:00:00", 60).item(Sheet::Health, "Apples", "M-W----"),
        week("2025-12-21 20:00:00", 60).item(Sheet::Health, "Apples", "MT-----"),
        week("2026-11-08 20:00:00", 210).item(Sheet::Health, "Apples", "MTWTFSS"),
        week("2026-11-15 20:00:00", 30).item(Sheet::Health, "Apples", "M------"),
        week("2026-11-22 20:00:00", 30).item(Sheet::Health, "Apples", "-T-----"),
        // Calculated on Saturday, then again on Sunday with more marks: Sunday's stands.
        week("2026-11-28 10:00:00", 30).item(Sheet::Health, "Apples", "M------"),
        week("2026-11-29 20:00:00", 90).item(Sheet::Health, "Apples", "MTW----"),
        week("2026-12-06 20:00:00", 30).item(Sheet::Health, "Salmon", "M------"),
        week("2026-12-13 20:00:00", 60).item(Sheet::Health, "Apples", "MT-----"),
        week("2026-12-16 08:00:00", 210).item(Sheet::Health, "Apples", "MTWTFSS").status(Status::Removed),
    };
}

} // namespace

class TestWeekProgress : public QObject
{
    Q_OBJECT

private slots:
    void scoresPutUndatedWeeksFirst();
    void scoresCarryEachSheetsMarks_data();
    void scoresCarryEachSheetsMarks();
    void weekOfIsItsMonday_data();
    void weekOfIsItsMonday();
    void calendarWeeksTakeTheLastCalculate();
    void itemProgress_data();
    void itemProgress();
    void itemsAreListedBySheetAndName();
    void fiftyYearsOfItems();
    void slicesCountAsOnePass_data();
    void slicesCountAsOnePass();
    void sliceReadsNoMoreThanItsBudget();
    void listedItemsShowWithTheirZeros();
    void listedItemsAreTheRowTitles();
    void yearDaysOfAnItemOrASheet_data();
    void yearDaysOfAnItemOrASheet();
};

void TestWeekProgress::scoresPutUndatedWeeksFirst()
{
    const QList<ArchivedWeek> weeks{week("2026-12-06 20:00:00", 90), week("2026-12-13 20:00:00", -20),
                                    week("2026-12-13 20:01:00", 50).status(Status::Removed),
                                    week("2026-12-20 20:00:00", 30)};
    const QList<ScorePoint> points = WeekProgress::scores({"000450", "abc", "-000010"}, weeks);
    const QList<ScorePoint> expected{
        {QDate(), QTime(), 450, Status::Kept, -1},
        {QDate(), QTime(), std::nullopt, Status::Kept, -1},
        {QDate(), QTime(), -10, Status::Kept, -1},
        {QDate(2026, 12, 6), QTime(20, 0), 90, Status::Kept, 0},
        {QDate(2026, 12, 13), QTime(20, 0), -20, Status::NotKept, 1},
        {QDate(2026, 12, 20), QTime(20, 0), 30, Status::Kept, 3},
    };
    QCOMPARE(points, expected);
}

void TestWeekProgress::scoresCarryEachSheetsMarks_data()
{
    QTest::addColumn<ArchivedWeek>("week");
    QTest::addColumn<QList<int>>("marks"); // by sheet; empty when not known
    QTest::addColumn<QList<int>>("points");
    QTest::newRow("three sheets")
        << ArchivedWeek(week("2026-12-13 20:00:00", 180)
                            .item(Sheet::Health, "Apples", "MTW----")
                            .item(Sheet::Health, "Salmon", "-----S-")
                            .item(Sheet::Indulgence, "Cake", "M-----S")
                            .item(Sheet::Exercise, "Run", "--W----"))
        << QList<int>{4, 2, 1} << QList<int>{120, -40, 50};
    // Each row's marks are marks of the sheet, as the score counts them.
    QTest::newRow("two rows of one name")
        << ArchivedWeek(week("2026-12-13 20:00:00", 90)
                            .item(Sheet::Health, "Apples", "M------")
                            .item(Sheet::Health, "Apples", "MT-----"))
        << QList<int>{3, 0, 0} << QList<int>{90, 0, 0};
    QTest::newRow("no marks") << ArchivedWeek(week("2026-12-13 20:00:00", 0)) << QList<int>{0, 0, 0}
                              << QList<int>{0, 0, 0};
    // A full archive keeps a week without its items: its score had marks that are not known.
    QTest::newRow("kept without its items") << ArchivedWeek(week("2026-12-13 20:00:00", 60)) << QList<int>{}
                                            << QList<int>{};
}

void TestWeekProgress::scoresCarryEachSheetsMarks()
{
    QFETCH(ArchivedWeek, week);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, points);
    const QList<ScorePoint> scored = WeekProgress::scores({"000450"}, {week});
    QCOMPARE(scored.size(), 2);
    QVERIFY(!scored.at(0).marks); // an undated week has only its score
    const ScorePoint &point = scored.at(1);
    QCOMPARE(point.marks.has_value(), !marks.isEmpty());
    QList<int> marked, earned;
    for (Sheet sheet : WeekBook::Sheets) {
        if (point.marks) {
            marked << point.marks->at(size_t(sheet));
            earned << *point.points(sheet);
        } else {
            QVERIFY(!point.points(sheet));
        }
    }
    QCOMPARE(marked, marks);
    QCOMPARE(earned, points);
}

void TestWeekProgress::weekOfIsItsMonday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("monday");
    QTest::newRow("Monday") << QDate(2026, 12, 7) << QDate(2026, 12, 7);
    QTest::newRow("Wednesday") << QDate(2026, 12, 9) << QDate(2026, 12, 7);
    QTest::newRow("Sunday") << QDate(2026, 12, 13) << QDate(2026, 12, 7);
    QTest::newRow("across the year") << QDate(2027, 1, 2) << QDate(2026, 12, 28);
}

void TestWeekProgress::weekOfIsItsMonday()
{
    QFETCH(QDate, date);
    QFETCH(QDate, monday);
    QCOMPARE(WeekProgress::weekOf(date), monday);
}

void TestWeekProgress::calendarWeeksTakeTheLastCalculate()
{
    const QList<std::pair<QDate, int>> calendar = WeekProgress::calendarWeeks(yearOfWeeks());
    const QList<std::pair<QDate, int>> expected{
        {QDate(2025, 12, 8), 0}, {QDate(2025, 12, 15), 1}, {QDate(2026, 11, 2), 2}, {QDate(2026, 11, 9), 3},
        {QDate(2026, 11, 16), 4}, {QDate(2026, 11, 23), 6}, {QDate(2026, 11, 30), 7}, {QDate(2026, 12, 7), 8}};
    QCOMPARE(calendar, expected);
    // Two Calculates in the same second: the one archived later stands.
    const QList<ArchivedWeek> twice{week("2026-12-13 20:00:00", 30), week("2026-12-13 20:00:00", 60)};
    QCOMPARE(WeekProgress::calendarWeeks(twice), (QList<std::pair<QDate, int>>{{QDate(2026, 12, 7), 1}}));
}

void TestWeekProgress::itemProgress_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("expected"); // days in 4, 12, 52 weeks; current, longest streak
    // The current week has no Calculate (the removed one does not count): the windows end with
    // the week before.
    QTest::newRow("Wednesday after") << QDate(2026, 12, 16) << "Apples" << QList<int>{6, 14, 16, 1, 4};
    QTest::newRow("the Sunday itself") << QDate(2026, 12, 13) << "Apples" << QList<int>{6, 14, 16, 1, 4};
    QTest::newRow("two weeks later") << QDate(2026, 12, 27) << "Apples" << QList<int>{5, 14, 14, 0, 4};
    QTest::newRow("week without the item") << QDate(2026, 12, 1) << "Apples" << QList<int>{5, 12, 16, 0, 4};
    QTest::newRow("other item") << QDate(2026, 12, 16) << "Salmon" << QList<int>{1, 1, 1, 0, 1};
    QTest::newRow("names are exact") << QDate(2026, 12, 16) << "apples" << QList<int>{0, 0, 0, 0, 0};
}

void TestWeekProgress::itemProgress()
{
    QFETCH(QDate, today);
    QFETCH(QString, name);
    QFETCH(QList<int>, expected);
    const ItemProgress progress = WeekProgress::item(yearOfWeeks(), Sheet::Health, name, today);
    QCOMPARE(progress.name, name);
    QCOMPARE(progress.sheet, Sheet::Health);
    QCOMPARE((QList<int>{progress.daysIn4Weeks, progress.daysIn12Weeks, progress.daysIn52Weeks,
                         progress.currentStreak, progress.longestStreak}),
             expected);
    // The same item on another sheet is another item.
    QCOMPARE(WeekProgress::item(yearOfWeeks(), Sheet::Exercise, name, today).longestStreak, 0);
}

void TestWeekProgress::itemsAreListedBySheetAndName()
{
    const QList<ArchivedWeek> weeks{
        week("2026-12-06 20:00:00", 90)
            .item(Sheet::Exercise, "Walking", "M------")
            .item(Sheet::Health, "banana", "-T-----")
            .item(Sheet::Health, "apples", "M------"),
        week("2026-12-13 20:00:00", 90)
            .item(Sheet::Health, "Apples", "MT-----")
            .item(Sheet::Health, "apples", "--W----")
            .item(Sheet::Health, "apples", "M------") // two rows of one name: each day once
            .item(Sheet::Indulgence, "Cake", "M------"),
        week("2026-12-14 20:00:00", 90).item(Sheet::Health, "Gone", "M------").status(Status::Removed),
    };
    QStringList listed;
    for (const ItemProgress &item : WeekProgress::items(weeks, QDate(2026, 12, 16)))
        listed << QStringLiteral("%1 %2 %3").arg(int(item.sheet)).arg(item.name).arg(item.daysIn4Weeks);
    QCOMPARE(listed, QStringList({"0 Apples 2", "0 apples 3", "0 banana 1", "1 Cake 1", "2 Walking 1"}));
}

// Fifty years of weeks: every item is found once, each week counted in its calendar week.
void TestWeekProgress::fiftyYearsOfItems()
{
    const QList<ArchivedWeek> weeks = longArchive(50, 30);
    const QList<ItemProgress> items = WeekProgress::items(weeks, weeks.last().date);
    QCOMPARE(items.size(), 30);
    for (const ItemProgress &item : items) {
        QVERIFY(item.daysIn52Weeks <= 52 * 7);
        QVERIFY(item.longestStreak >= 52);
    }
}

// However small the slices, the count is the one of a single pass: figures of every item of the
// year of weeks, a week calculated twice and a removed one among them.
void TestWeekProgress::slicesCountAsOnePass_data()
{
    QTest::addColumn<int>("budget");
    QTest::newRow("a unit a slice") << 1;
    QTest::newRow("seven units") << 7;
    QTest::newRow("one slice") << ItemTally::SliceBudget;
}

void TestWeekProgress::slicesCountAsOnePass()
{
    QFETCH(int, budget);
    QList<ArchivedWeek> weeks = yearOfWeeks();
    // Saturday's Calculate, replaced by Sunday's, still names what it held.
    weeks[5].itemsOf(Sheet::Indulgence).append({QStringLiteral("Cake"), WeekMaker::days("M------")});
    weeks.append(week("2026-12-13 21:00:00", 20)
                     .item(Sheet::Exercise, "Run", "-T-T---")
                     .item(Sheet::Health, "apples", "------S"));
    ItemTally tally(weeks, QDate(2026, 12, 16));
    int steps = 1;
    while (!tally.step(budget))
        ++steps;
    QStringList counted;
    for (const ItemProgress &item : tally.items())
        counted << QStringLiteral("%1 %2: %3 %4 %5 %6 %7")
                       .arg(int(item.sheet))
                       .arg(item.name)
                       .arg(item.daysIn4Weeks)
                       .arg(item.daysIn12Weeks)
                       .arg(item.daysIn52Weeks)
                       .arg(item.currentStreak)
                       .arg(item.longestStreak);
    // The second Calculate of 13 December stands for its week: Apples is not in it, its lower-case
    // namesake is, and the two stay two items.
    QCOMPARE(counted,
             (QStringList{"0 Apples: 4 12 14 0 4", "0 apples: 1 1 1 1 1", "0 Salmon: 1 1 1 0 1", "1 Cake: 0 0 0 0 0",
                          "2 Run: 2 2 2 1 1"}));
    QCOMPARE(tally.calendar().size(), 8);
    if (budget == 1)
        QCOMPARE(steps, tally.unitsRead());
}

// Fifty years of thirty items a week: no slice reads more than it may, and all are read once.
void TestWeekProgress::sliceReadsNoMoreThanItsBudget()
{
    const QList<ArchivedWeek> weeks = longArchive(50, 30);
    constexpr int Budget = 5000;
    ItemTally tally(weeks, weeks.last().date);
    qint64 before = 0;
    int slices = 0;
    bool done = false;
    while (!done) {
        done = tally.step(Budget);
        QVERIFY(tally.unitsRead() - before <= Budget);
        before = tally.unitsRead();
        ++slices;
    }
    // Each week looked at for the calendar, for its marks and for names it alone has; each item read once.
    QCOMPARE(tally.unitsRead(), 3 * 2608 + 2608 * 30);
    QCOMPARE(slices, 18);
}

void TestWeekProgress::listedItemsShowWithTheirZeros()
{
    const QList<ArchivedWeek> weeks{week("2026-12-13 20:00:00", 90).item(Sheet::Health, "Salmon", "M-W----")};
    WeekProgress::ItemLists listed;
    listed[size_t(Sheet::Health)] = QStringList{"Salmon", "salmon", "Kale", "Salmon"};
    listed[size_t(Sheet::Exercise)] = QStringList{"Salmon"};
    QStringList shown;
    for (const ItemProgress &item : WeekProgress::items(weeks, QDate(2026, 12, 16), listed))
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(int(item.sheet))
                     .arg(item.name)
                     .arg(item.daysIn4Weeks)
                     .arg(item.longestStreak);
    QCOMPARE(shown, (QStringList{"0 Kale 0 0", "0 Salmon 2 1", "0 salmon 0 0", "2 Salmon 0 0"}));
}

void TestWeekProgress::listedItemsAreTheRowTitles()
{
    WeekBook book;
    book.showRows();
    const QString longName(120, u'x');
    book.sheet(Sheet::Health).setRowTitles({"Corner", "Apples", " ", "", "Salmon ", longName});
    book.sheet(Sheet::Exercise).setRowTitles({QString()});
    // Row 101 is past the rows a Calculate archives.
    book.sheet(Sheet::Exercise).setCell(0, 101, QStringLiteral("Beyond"));
    book.sheet(Sheet::Exercise).setCell(0, 100, QStringLiteral("Last"));
    const WeekProgress::ItemLists lists = WeekProgress::listedItems(book);
    QCOMPARE(lists[0], (QStringList{"Apples", "Salmon ", QString(100, u'x')}));
    QCOMPARE(lists[1], (QStringList{"Runner Beans", "Salmon", "Cauliflower"}));
    QCOMPARE(lists[2], QStringList{"Last"});
}

void TestWeekProgress::yearDaysOfAnItemOrASheet_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<int>("marked");
    const std::optional<QString> salmon(QStringLiteral("Salmon"));
    const std::optional<QString> sheet;
    QTest::newRow("marked") << salmon << QDate(2026, 3, 3) << true << 1;
    QTest::newRow("not marked") << salmon << QDate(2026, 3, 4) << true << 0;
    QTest::newRow("a week without a Calculate") << salmon << QDate(2026, 3, 10) << false << 0;
    // Two rows of one name count the day once.
    QTest::newRow("the sheet") << sheet << QDate(2026, 3, 3) << true << 2;
    QTest::newRow("the sheet, a day of one") << sheet << QDate(2026, 3, 2) << true << 1;
    QTest::newRow("1 January, from a week of the year before") << salmon << QDate(2026, 1, 1) << true << 1;
    QTest::newRow("31 December, its week calculated in the next year") << sheet << QDate(2026, 12, 31) << true << 1;
}

void TestWeekProgress::yearDaysOfAnItemOrASheet()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QDate, date);
    QFETCH(bool, calculated);
    QFETCH(int, marked);
    const QList<ArchivedWeek> weeks{
        week("2026-01-04 20:00:00", 30).item(Sheet::Health, "Salmon", "---T---"),
        week("2026-03-08 20:00:00", 90)
            .item(Sheet::Health, "Salmon", "-T-----")
            .item(Sheet::Health, "Kale", "MT-----")
            .item(Sheet::Health, "Kale", "-T-----")
            .item(Sheet::Exercise, "Run", "--W----"),
        week("2027-01-03 20:00:00", 30).item(Sheet::Health, "Kale", "---T---"),
    };
    const QList<WeekProgress::DayMarks> days
        = WeekProgress::yearDays(weeks, WeekProgress::calendarWeeks(weeks), Sheet::Health, name, 2026);
    QCOMPARE(days.size(), 365);
    QCOMPARE(days.at(QDate(2026, 1, 1).daysTo(date)), (WeekProgress::DayMarks{calculated, marked}));
}

QTEST_GUILESS_MAIN(TestWeekProgress)
#include "tst_WeekProgress.moc"
