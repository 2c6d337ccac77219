#include "common/ArchiveWeeks.h"
#include "common/WeeksInMemory.h"
#include "model/ScoreText.h"
#include "model/WeekArchive.h"

#include <QTest>

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;

Q_DECLARE_METATYPE(QList<int>)

QT_BEGIN_NAMESPACE
// Shown when a comparison fails.
char *toString(const WeekArchive::Agreement &agreement)
{
    const auto list = [](const QList<int> &l) {
        QStringList items;
        for (int i : l)
            items << QString::number(i);
        return items.join(u',');
    };
    return qstrdup(
        QStringLiteral("removed {%1} weeks without total {%2} totals without week {%3}")
            .arg(list(agreement.removed), list(agreement.weeksWithoutTotal), list(agreement.totalsWithoutWeek))
            .toUtf8()
            .constData());
}
QT_END_NAMESPACE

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
    void totalsFindTheirWeeks_data();
    void totalsFindTheirWeeks();
    void removeTotalMarksItsWeek_data();
    void removeTotalMarksItsWeek();
    void totalThatCannotBeToldMarksNothing();
    void removingKeepsTheOtherPairs();
    void restoreTotalUndoesARemoval();
    void calculateAppendsAWeekAndItsTotalTogether();
    void takeLastAppendedOnlyThisSession();
    void storedWeeksReadLaterPairAsIfReadFirst();
    void itemsAreReadInSlices();
    void agreeWithTotalsEditedOutside_data();
    void agreeWithTotalsEditedOutside();
    void onlyTheSessionChangesIt();
};

void TestWeekArchive::totalsFindTheirWeeks_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QList<int>>("weekOfRow");
    QTest::addColumn<int>("undated");
    QTest::newRow("empty archive: all undated")
        << QByteArray("") << QStringList{"000050", "000070", "000080"} << QList<int>{-1, -1, -1} << 3;
    QTest::newRow("no legacy") << QByteArray("KK") << totalsOf({0, 1}) << QList<int>{0, 1} << 0;
    QTest::newRow("legacy first") << QByteArray("KK") << QStringList{"000050", "000070"} + totalsOf({0, 1})
                                  << QList<int>{-1, -1, 0, 1} << 2;
    QTest::newRow("not kept and removed have no entry")
        << QByteArray("KNRK") << QStringList{"000050"} + totalsOf({0, 3}) << QList<int>{-1, 0, 3} << 1;
    QTest::newRow("list shorter than the kept weeks") << QByteArray("KKK") << totalsOf({1, 2}) << QList<int>{1, 2} << 0;
    QTest::newRow("no totals") << QByteArray("KN") << QStringList{} << QList<int>{} << 0;
    // An edited entry still stands for its week.
    QTest::newRow("edited") << QByteArray("KK") << QStringList{"000100", "abc"} << QList<int>{0, 1} << 0;
    // A Calculate whose week never reached the archive (an older version, its archive unreadable)
    // left a total after the weeks: it is no week's, and every week keeps its own.
    QTest::newRow("a total without a week at the end")
        << QByteArray("KK") << totalsOf({0, 1}) + QStringList{"000300"} << QList<int>{0, 1, -1} << 0;
    QTest::newRow("a total without a week between")
        << QByteArray("KKK") << totalsOf({0}) + QStringList{"000300"} + totalsOf({1, 2}) << QList<int>{0, -1, 1, 2}
        << 0;
}

void TestWeekArchive::totalsFindTheirWeeks()
{
    QFETCH(QByteArray, statuses);
    QFETCH(QStringList, totals);
    QFETCH(QList<int>, weekOfRow);
    QFETCH(int, undated);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    archive.agreeWith(totals);
    const int count = int(totals.size());
    QList<int> found;
    for (int row = 0; row < count; ++row)
        found << archive.weekOfTotal(row, count);
    QCOMPARE(found, weekOfRow);
    QCOMPARE(archive.weekOfTotal(-1, count), -1);
    QCOMPARE(archive.weekOfTotal(count, count), -1);
    QCOMPARE(archive.undatedCount(count), undated);
    // Totals the archive did not agree with are placed nowhere.
    QCOMPARE(archive.weekOfTotal(0, count + 1), -1);
    QCOMPARE(archive.undatedCount(count + 1), 0);
}

void TestWeekArchive::removeTotalMarksItsWeek_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("after");
    const QStringList legacyAndTwo = QStringList{"000050"} + totalsOf({0, 2});
    QTest::newRow("last") << QByteArray("KNK") << legacyAndTwo << 2 << 2 << "KNR";
    QTest::newRow("first kept") << QByteArray("KNK") << legacyAndTwo << 1 << 0 << "RNK";
    QTest::newRow("legacy entry") << QByteArray("KNK") << legacyAndTwo << 0 << -1 << "KNK";
    QTest::newRow("past a removed one") << QByteArray("KRK") << totalsOf({0, 2}) << 0 << 0 << "RRK";
    // Counted from the end, the second entry of three was the first week's: the wrong week.
    QTest::newRow("a total without a week after them")
        << QByteArray("KK") << totalsOf({0, 1}) + QStringList{"000300"} << 1 << 1 << "KR";
    QTest::newRow("the total without a week")
        << QByteArray("KK") << totalsOf({0, 1}) + QStringList{"000300"} << 2 << -1 << "KK";
}

void TestWeekArchive::removeTotalMarksItsWeek()
{
    QFETCH(QByteArray, statuses);
    QFETCH(QStringList, totals);
    QFETCH(int, row);
    QFETCH(int, week);
    QFETCH(QString, after);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    archive.agreeWith(totals);
    QCOMPARE(archive.removeTotal(row, int(totals.size())), week);
    QCOMPARE(statusesOf(archive), after);
}

// Beside a total that stands for no week, a week with the same score cannot be told from it: its
// total's removal marks nothing, and the others are marked as ever.
void TestWeekArchive::totalThatCannotBeToldMarksNothing()
{
    WeekArchive archive;
    QList<ArchivedWeek> weeks = weeksOf("KKK");
    weeks[2].score = weeks[0].score; // 100, 110, 100
    archive.setWeeks(weeks);
    const QStringList totals{"000100", "000110", "000100", "000100"};
    QCOMPARE(archive.agreeWith(totals), (WeekArchive::Agreement{{}, {}, {2}}));
    QCOMPARE(archive.removeTotal(3, 4), 2);
    QCOMPARE(archive.removeTotal(0, 3), 0);
    QCOMPARE(statusesOf(archive), QString("KKK"));
    QCOMPARE(archive.removeTotal(0, 2), 1);
    QCOMPARE(statusesOf(archive), QString("KRK"));
    QVERIFY(archive.restoreTotal(0, 1));
    QVERIFY(!archive.restoreTotal(0, 0));
    QVERIFY(!archive.restoreTotal(3, 2));
    QCOMPARE(statusesOf(archive), QString("KKK"));
    QCOMPARE(archive.weekOfTotal(3, 4), 2);
    QCOMPARE(archive.weekOfTotal(1, 4), 1);
}

// The list loses the entry as the archive marks its week: every other entry keeps its week.
void TestWeekArchive::removingKeepsTheOtherPairs()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KKKK"));
    QStringList totals = QStringList{"000050", "000070"} + totalsOf({0, 1, 2, 3});
    archive.agreeWith(totals);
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
    archive.agreeWith(QStringList{"000050"} + totalsOf({0, 2}));
    QCOMPARE(archive.removeTotal(1, 3), 0);
    QVERIFY(archive.restoreTotal(1, 0));
    QCOMPARE(statusesOf(archive), QString("KNK"));
    QCOMPARE(archive.weekOfTotal(1, 3), 0);
    QCOMPARE(archive.weekOfTotal(2, 3), 2);
    // An undated entry put back is undated again.
    QCOMPARE(archive.removeTotal(0, 3), -1);
    QVERIFY(!archive.restoreTotal(0, -1));
    QCOMPARE(archive.undatedCount(3), 1);
    QCOMPARE(archive.weekOfTotal(1, 3), 0);
}

void TestWeekArchive::calculateAppendsAWeekAndItsTotalTogether()
{
    WeekBook book;
    WeeksInMemory stored;
    book.setArchiveStore(&stored);
    book.totals()->setEntries({"000040"});
    book.sheet(Sheet::Health).setCell(1, 1, "Y");
    book.calculate();
    book.sheet(Sheet::Indulgence).setCell(1, 1, "Y");
    book.sheet(Sheet::Indulgence).setCell(2, 1, "Y");
    book.calculate(); // -10: not kept, no total
    QCOMPARE(book.totals()->entries(), QStringList({"000040", "000030"}));
    const WeekArchive &archive = *book.archive();
    QCOMPARE(statusesOf(archive), QString("KN"));
    QCOMPARE(archive.weekOfTotal(1, 2), 0);
    QCOMPARE(archive.weekOfTotal(0, 2), -1);
}

void TestWeekArchive::takeLastAppendedOnlyThisSession()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KN"));
    QCOMPARE(archive.takeLastAppended(), std::nullopt);
    ArchivedWeek added = weekOfRows(3);
    archive.append(added);
    added.number = 3; // the one after the weeks before it
    QCOMPARE(archive.addedWeeks(), QList<ArchivedWeek>{added});
    QCOMPARE(archive.lastAddedNumber(), 3);
    QCOMPARE(archive.takeLastAppended(), std::optional<ArchivedWeek>(added));
    QCOMPARE(archive.takeLastAppended(), std::nullopt);
    QCOMPARE(statusesOf(archive), QString("KN"));
    QCOMPARE(archive.lastAddedNumber(), 0);
}

// Before its stored weeks are needed, the archive takes this session's weeks alone; read later,
// the stored weeks come first and the totals pair as if they had been read at the start.
void TestWeekArchive::storedWeeksReadLaterPairAsIfReadFirst()
{
    WeeksInMemory stored(weeksOf("KNK"));
    WeekArchive archive(&stored);
    QVERIFY(!archive.isWhole());
    const QStringList before = totalsOf({0, 2});
    ArchivedWeek added = weekOfRows(1); // 30, kept
    added.number = 7;
    archive.append(added);
    QCOMPARE(archive.count(), 1);
    QCOMPARE(archive.weekOfTotal(2, 3), -1); // nothing is paired before the stored weeks are in
    archive.readStored(stored.weeks, before);
    QVERIFY(archive.isWhole());
    QCOMPARE(statusesOf(archive), QString("KNKK"));
    QCOMPARE(archive.at(3).number, 7);
    QCOMPARE(archive.weekOfTotal(0, 3), 0);
    QCOMPARE(archive.weekOfTotal(1, 3), 2);
    QCOMPARE(archive.weekOfTotal(2, 3), 3);
    QCOMPARE(archive.addedWeeks(), QList<ArchivedWeek>{added});
    QCOMPARE(archive.changedWeeks(), QList<int>{});
    QCOMPARE(archive.removeTotal(1, 3), 2);
    QCOMPARE(archive.changedWeeks(), QList<int>{2});
}

// The items kept in files of their own are read a few weeks at a time, oldest first.
void TestWeekArchive::itemsAreReadInSlices()
{
    struct Items : WeeksInMemory
    {
        void readItems(ArchivedWeek &week) override
        {
            week.itemsOf(Sheet::Health).append({QStringLiteral("Apples %1").arg(week.number), 1});
            read << week.number;
        }
        QList<int> read;
    } stored;
    QList<ArchivedWeek> weeks = weeksOf("KKKNK");
    for (int i : {0, 1, 3, 4})
        weeks[i].itemsUnread = true;
    WeekArchive archive(&stored);
    archive.setWeeks(weeks);
    QVERIFY(!archive.readItems(2));
    QCOMPARE(stored.read, (QList<int>{1, 2}));
    QVERIFY(archive.readItems(2));
    QCOMPARE(stored.read, (QList<int>{1, 2, 4, 5}));
    QVERIFY(archive.readItems(2));
    QCOMPARE(archive.at(3).itemsOf(Sheet::Health).constFirst().name, QStringLiteral("Apples 4"));
    QVERIFY(!archive.at(3).itemsUnread);
    QCOMPARE(archive.at(2).itemCount(), 0);
}

void TestWeekArchive::agreeWithTotalsEditedOutside_data()
{
    QTest::addColumn<QByteArray>("statuses");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QList<int>>("weeksWithoutTotal");
    QTest::addColumn<QList<int>>("totalsWithoutWeek");
    QTest::addColumn<QString>("after");
    const QList<int> none;
    QTest::newRow("agree") << QByteArray("KNK") << totalsOf({0, 2}) << none << none << none << "KNK";
    QTest::newRow("legacy before") << QByteArray("KK") << QStringList{"000010"} + totalsOf({0, 1}) << none << none
                                   << none << "KK";
    // An edited entry still stands for its week.
    QTest::newRow("edited") << QByteArray("KK") << QStringList{"000100", "abc"} << none << none << none << "KK";
    // A week whose score no total holds any more lost its total.
    QTest::newRow("emptied") << QByteArray("KNK") << QStringList{} << QList<int>{0, 2} << none << none << "RNR";
    QTest::newRow("last taken out") << QByteArray("KKK") << totalsOf({0, 1}) << QList<int>{2} << none << none << "KKR";
    QTest::newRow("middle taken out") << QByteArray("KKK") << totalsOf({0, 2}) << QList<int>{1} << none << none
                                      << "KRK";
    QTest::newRow("first taken out") << QByteArray("KKKK") << totalsOf({1, 2, 3}) << QList<int>{0} << none << none
                                     << "RKKK";
    QTest::newRow("two taken out") << QByteArray("KKKKK") << totalsOf({0, 2, 4}) << QList<int>{1, 3} << none << none
                                   << "KRKRK";
    QTest::newRow("already removed stay")
        << QByteArray("KRKK") << totalsOf({0, 3}) << QList<int>{2} << none << none << "KRRK";
    // Nothing tells which entries went: no week is marked, and the disagreement is told.
    QTest::newRow("all edited") << QByteArray("KKK") << QStringList{"x", "y"} << none << QList<int>{0, 1, 2} << none
                                << "KKK";
    // Its number is still a total's, one that stands for no week: which of the two went is not known.
    QTest::newRow("taken out, its number still a total's")
        << QByteArray("KKK") << totalsOf({2}) + totalsOf({0, 1}) << none << QList<int>{2} << none << "KKK";
    QTest::newRow("a total without a week")
        << QByteArray("KK") << totalsOf({0, 1}) + QStringList{"000300"} << none << none << QList<int>{2} << "KK";
}

void TestWeekArchive::agreeWithTotalsEditedOutside()
{
    QFETCH(QByteArray, statuses);
    QFETCH(QStringList, totals);
    QFETCH(QList<int>, removed);
    QFETCH(QList<int>, weeksWithoutTotal);
    QFETCH(QList<int>, totalsWithoutWeek);
    QFETCH(QString, after);
    WeekArchive archive;
    archive.setWeeks(weeksOf(statuses.constData()));
    QCOMPARE(archive.agreeWith(totals), (WeekArchive::Agreement{removed, weeksWithoutTotal, totalsWithoutWeek}));
    QCOMPARE(statusesOf(archive), after);
    // What reading found is no change of the session's, and agreeing again finds nothing more.
    QVERIFY(!archive.isChanged());
    QCOMPARE(archive.agreeWith(totals), (WeekArchive::Agreement{{}, weeksWithoutTotal, totalsWithoutWeek}));
}

// Only what the session does makes the archive's file worth writing again.
void TestWeekArchive::onlyTheSessionChangesIt()
{
    WeekArchive archive;
    archive.setWeeks(weeksOf("KKN"));
    archive.agreeWith(totalsOf({0}));
    QCOMPARE(statusesOf(archive), QString("KRN"));
    QVERIFY(!archive.isChanged());
    archive.append(weekOfRows(1));
    QVERIFY(archive.isChanged());
    archive.takeLastAppended();
    QVERIFY(!archive.isChanged());
    QCOMPARE(archive.removeTotal(0, 1), 0);
    QVERIFY(archive.isChanged());
    QVERIFY(archive.restoreTotal(0, 0));
    QVERIFY(!archive.isChanged());
}

QTEST_GUILESS_MAIN(TestWeekArchive)
#include "tst_WeekArchive.moc"
