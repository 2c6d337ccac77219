#include "common/ArchiveWeeks.h"
#include "model/ScoreText.h"
#include "model/WeekArchive.h"

#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;

Q_DECLARE_METATYPE(QList<int>)

namespace {

// Weeks from a string of statuses, one letter a week: K kept, N not kept, R removed. Week i has
// the score 100 + 10 i (or -10 - i when not kept), so that an entry tells which week it is.
QList<ArchivedWeek> weeksOf(const char *statuses)
{
    QList<ArchivedWeek> weeks;
    for (int i = 0; statuses[i]; ++i) {
        const bool notKept = statuses[i] == 'N';
        ArchivedWeek made = week(QStringLiteral("2026-01-04 20:00:00"), notKept ? -10 - i : 100 + 10 * i);
        made.date = made.date.addDays(7 * i);
        made.status = statuses[i] == 'K' ? Status::Kept : statuses[i] == 'N' ? Status::NotKept : Status::Removed;
        weeks.append(made);
    }
    return weeks;
}

QString statusesOf(const WeekArchive &archive)
{
    QString letters;
    for (const ArchivedWeek &week : archive.weeks())
        letters += week.status == Status::Kept ? u'K' : week.status == Status::NotKept ? u'N' : u'R';
    return letters;
}

// Totals as Calculate writes them, for the given weeks of weeksOf.
QStringList totalsOf(std::initializer_list<int> weekIndices)
{
    QStringList totals;
    for (const int i : weekIndices)
        totals << scoreText(100 + 10 * i);
    return totals;
}

ArchivedWeek weekOfRows(int rows)
{
    WeekMaker made = week(QStringLiteral("2026-12-13 19:30:05"), 30 * rows);
    for (int i = 0; i < rows; ++i)
        made.item(Sheet::Health, QStringLiteral("Item %1").arg(i), "M------");
    return made;
}

} // namespace

class TestWeekArchive : public QObject
{
    Q_OBJECT

private slots:
    void lastEntriesAreTheKeptWeeks_data();
    void lastEntriesAreTheKeptWeeks();
    void removeTotalMarksItsWeek_data();
    void removeTotalMarksItsWeek();
    void removingKeepsTheOtherPairs();
    void restoreTotalUndoesARemoval();
    void calculateAppendsAWeekAndItsTotalTogether();
    void takeLastAppendedOnlyThisSession();
    void fullArchiveKeepsNewWeeksWithoutItems();
    void fiftyYearsOfThirtyItemsFit();
    void agreeWithTotalsEditedOutside_data();
    void agreeWithTotalsEditedOutside();
    void changesAreSignalled();
};

void TestWeekArchive::lastEntriesAreTheKeptWeeks_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<int>("totals");
    QTest::addColumn<QList<int>>("weekOfRow");
    QTest::newRow("empty archive: all undated") << QByteArray("") << 3 << QList<int>{-1, -1, -1};
    QTest::newRow("no legacy") << QByteArray("KK") << 2 << QList<int>{0, 1};
    QTest::newRow("legacy first") << QByteArray("KK") << 4 << QList<int>{-1, -1, 0, 1};
    QTest::newRow("not kept and removed have no entry") << QByteArray("KNRK") << 3 << QList<int>{-1, 0, 3};
    QTest::newRow("list shorter than the kept weeks") << QByteArray("KKK") << 2 << QList<int>{1, 2};
    QTest::newRow("no totals") << QByteArray("KN") << 0 << QList<int>{};
}

void TestWeekArchive::lastEntriesAreTheKeptWeeks()
{
    QFETCH(QByteArray, statuses);
    QFETCH(int, totals);
    QFETCH(QList<int>, weekOfRow);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    QList<int> found;
    for (int row = 0; row < totals; ++row)
        found << archive.weekOfTotal(row, totals);
    QCOMPARE(found, weekOfRow);
    QCOMPARE(archive.weekOfTotal(-1, totals), -1);
    QCOMPARE(archive.weekOfTotal(totals, totals), -1);
    QCOMPARE(archive.undatedCount(totals), int(weekOfRow.count(-1)));
}

void TestWeekArchive::removeTotalMarksItsWeek_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<int>("totals");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("after");
    QTest::newRow("last") << QByteArray("KNK") << 3 << 2 << 2 << "KNR";
    QTest::newRow("first kept") << QByteArray("KNK") << 3 << 1 << 0 << "RNK";
    QTest::newRow("legacy entry") << QByteArray("KNK") << 3 << 0 << -1 << "KNK";
    QTest::newRow("past a removed one") << QByteArray("KRK") << 2 << 0 << 0 << "RRK";
}

void TestWeekArchive::removeTotalMarksItsWeek()
{
    QFETCH(QByteArray, statuses);
    QFETCH(int, totals);
    QFETCH(int, row);
    QFETCH(int, week);
    QFETCH(QString, after);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    QCOMPARE(archive.removeTotal(row, totals), week);
    QCOMPARE(statusesOf(archive), after);
}

// The list loses the entry as the archive marks its week: every other entry keeps its week.
void TestWeekArchive::removingKeepsTheOtherPairs()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KKKK"));
    QStringList totals = QStringList{"000050", "000070"} + totalsOf({0, 1, 2, 3});
    QCOMPARE(archive.removeTotal(3, int(totals.size())), 1);
    totals.removeAt(3);
    QCOMPARE(archive.removeTotal(0, int(totals.size())), -1);
    totals.removeAt(0);
    QCOMPARE(totals, QStringList({"000070", "000100", "000120", "000130"}));
    QCOMPARE(archive.weekOfTotal(0, int(totals.size())), -1);
    QCOMPARE(archive.weekOfTotal(1, int(totals.size())), 0);
    QCOMPARE(archive.weekOfTotal(2, int(totals.size())), 2);
    QCOMPARE(archive.weekOfTotal(3, int(totals.size())), 3);
}

void TestWeekArchive::restoreTotalUndoesARemoval()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KNK"));
    QCOMPARE(archive.removeTotal(0, 2), 0);
    QVERIFY(archive.restoreTotal(0));
    QCOMPARE(statusesOf(archive), QString("KNK"));
    QVERIFY(!archive.restoreTotal(0)); // not removed
    QVERIFY(!archive.restoreTotal(1)); // not kept is no removal
    QVERIFY(!archive.restoreTotal(3));
    QCOMPARE(archive.weekOfTotal(0, 2), 0);
}

void TestWeekArchive::calculateAppendsAWeekAndItsTotalTogether()
{
    WeekBook book;
    WeekArchive archive;
    book.totals()->setEntries({"000040"});
    book.sheet(Sheet::Health).setCell(1, 1, "Y");
    book.calculate();
    QCOMPARE(archive.append(ArchivedWeek::fromBook(book, QDateTime::currentDateTime())), WeekArchive::Appended::Whole);
    book.sheet(Sheet::Indulgence).setCell(1, 1, "Y");
    book.sheet(Sheet::Indulgence).setCell(2, 1, "Y");
    book.calculate(); // -10: not kept, no total
    archive.append(ArchivedWeek::fromBook(book, QDateTime::currentDateTime()));
    QCOMPARE(book.totals()->entries(), QStringList({"000040", "000030"}));
    QCOMPARE(statusesOf(archive), QString("KN"));
    QCOMPARE(archive.weekOfTotal(1, 2), 0);
    QCOMPARE(archive.weekOfTotal(0, 2), -1);
}

void TestWeekArchive::takeLastAppendedOnlyThisSession()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KN"));
    QCOMPARE(archive.takeLastAppended(), std::nullopt);
    const ArchivedWeek added = weekOfRows(3);
    archive.append(added);
    // Two weeks without items, three items named "Item 0" to "Item 2".
    QCOMPARE(archive.sizeBound(), 2 * 59 + 3 * (81 + 3 * 6));
    QCOMPARE(archive.takeLastAppended(), std::optional<ArchivedWeek>(added));
    QCOMPARE(archive.sizeBound(), 2 * 59);
    QCOMPARE(archive.takeLastAppended(), std::nullopt);
    QCOMPARE(statusesOf(archive), QString("KN"));
}

void TestWeekArchive::fullArchiveKeepsNewWeeksWithoutItems()
{
    // 1,321 weeks of 100 items with names of 100 characters: 381 bytes a line at most, 1,548
    // bytes short of the bound.
    WeekMaker wide = week(QStringLiteral("2026-12-13 19:30:05"), 3000);
    for (int i = 0; i < 100; ++i)
        wide.item(Sheet::Health, QString(100, u'a'), "M------");
    WeekArchive archive;
    archive.setWeeks(QList<ArchivedWeek>(1321, wide));
    QCOMPARE(archive.sizeBound(), WeekArchive::MaxSizeWithItems - 1548);

    QCOMPARE(archive.append(weekOfRows(3)), WeekArchive::Appended::Whole); // 297 bytes
    const ArchivedWeek next = weekOfRows(13); // 1,296 bytes, 45 too many
    QCOMPARE(archive.append(next), WeekArchive::Appended::WithoutItems);
    QCOMPARE(archive.at(archive.count() - 1), next.withoutItems());
    QCOMPARE(archive.at(archive.count() - 2).itemCount(), 3);
    QCOMPARE(archive.sizeBound(), WeekArchive::MaxSizeWithItems - 1548 + 297 + 59);
    // A week with nothing marked loses nothing, and neither does one that still fits.
    QCOMPARE(archive.append(weekOfRows(0)), WeekArchive::Appended::Whole);
    QCOMPARE(archive.append(weekOfRows(10)), WeekArchive::Appended::Whole);
    // Taking weeks back frees what they took.
    archive.takeLastAppended();
    archive.takeLastAppended();
    QCOMPARE(archive.takeLastAppended(), std::optional<ArchivedWeek>(next.withoutItems()));
    QCOMPARE(archive.sizeBound(), WeekArchive::MaxSizeWithItems - 1548 + 297);
}

void TestWeekArchive::fiftyYearsOfThirtyItemsFit()
{
    WeekArchive archive;
    const QList<ArchivedWeek> weeks = longArchive(50, 30);
    QCOMPARE(weeks.size(), 2608);
    archive.setWeeks(weeks.mid(0, weeks.size() - 1));
    QCOMPARE(archive.append(weeks.last()), WeekArchive::Appended::Whole);
    // Room for five times as much.
    QVERIFY2(archive.sizeBound() * 5 < WeekArchive::MaxSizeWithItems, QByteArray::number(archive.sizeBound()));
}

void TestWeekArchive::agreeWithTotalsEditedOutside_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QString>("after");
    QTest::newRow("agree") << QByteArray("KNK") << totalsOf({0, 2}) << QList<int>{} << "KNK";
    QTest::newRow("legacy before") << QByteArray("KK") << QStringList{"000010"} + totalsOf({0, 1}) << QList<int>{}
                                   << "KK";
    // An edited entry still stands for its week.
    QTest::newRow("edited") << QByteArray("KK") << QStringList{"000100", "abc"} << QList<int>{} << "KK";
    QTest::newRow("emptied") << QByteArray("KNK") << QStringList{} << QList<int>{0, 2} << "RNR";
    QTest::newRow("last taken out") << QByteArray("KKK") << totalsOf({0, 1}) << QList<int>{2} << "KKR";
    QTest::newRow("middle taken out") << QByteArray("KKK") << totalsOf({0, 2}) << QList<int>{1} << "KRK";
    QTest::newRow("first taken out") << QByteArray("KKKK") << totalsOf({1, 2, 3}) << QList<int>{0} << "RKKK";
    QTest::newRow("two taken out") << QByteArray("KKKKK") << totalsOf({0, 2, 4}) << QList<int>{1, 3} << "KRKRK";
    QTest::newRow("already removed stay") << QByteArray("KRKK") << totalsOf({0, 3}) << QList<int>{2} << "KRRK";
    // Nothing tells which entry went: the oldest weeks lose theirs.
    QTest::newRow("all edited") << QByteArray("KKK") << QStringList{"x", "y"} << QList<int>{0} << "RKK";
}

void TestWeekArchive::agreeWithTotalsEditedOutside()
{
    QFETCH(QByteArray, statuses);
    QFETCH(QStringList, totals);
    QFETCH(QList<int>, removed);
    QFETCH(QString, after);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    QCOMPARE(archive.agreeWith(totals), removed);
    QCOMPARE(statusesOf(archive), after);
    QVERIFY(archive.keptCount() <= totals.size());
    // Agreeing again changes nothing.
    QCOMPARE(archive.agreeWith(totals), QList<int>{});
}

void TestWeekArchive::changesAreSignalled()
{
    WeekArchive archive;
    QSignalSpy changed(&archive, &WeekArchive::changed);
    archive.setWeeks(weeksOf("KK"));
    archive.append(weekOfRows(1));
    archive.removeTotal(0, 3);
    archive.restoreTotal(0);
    archive.takeLastAppended();
    QCOMPARE(changed.count(), 5);
    archive.removeTotal(0, 5); // an undated entry: no change
    archive.agreeWith(totalsOf({0, 1}));
    QCOMPARE(changed.count(), 5);
}

QTEST_GUILESS_MAIN(TestWeekArchive)
#include "tst_WeekArchive.moc"
