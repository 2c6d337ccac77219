/*
 * Checks how a count of archived weeks is cut into slices: the first runs inside count(), the
 * later ones through step() or the event loop. Signal spies tell the cases apart, since
 * countingStarted comes only when the first slice leaves work over. The result is read through
 * counted() once finished has come.
 */
#include "common/ArchiveWeeks.h"
#include "model/ItemCounter.h"

#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;

class TestItemCounter : public QObject
{
    Q_OBJECT

private slots:
    void shortCountIsDoneAtOnce();
    void longCountGoesOnBetweenEvents();
    void newCountDropsTheOneUnderWay();
};

namespace {

const QDate Today(2026, 12, 16);

QList<ArchivedWeek> twoWeeks()
{
    // Neighbouring weeks marked on different weekdays: a streak runs over weeks, not days, so
    // these two give 2.
    return {week("2026-12-06 20:00:00", 30).item(Sheet::Health, "Salmon", "M------"),
            week("2026-12-13 20:00:00", 30).item(Sheet::Health, "Salmon", "-T-----")};
}

} // namespace

// A count within one slice shows no sign of counting.
void TestItemCounter::shortCountIsDoneAtOnce()
{
    ItemCounter counter;
    // The spies must exist before count(), which here sends finished before it returns.
    QSignalSpy started(&counter, &ItemCounter::countingStarted);
    QSignalSpy finished(&counter, &ItemCounter::finished);
    counter.count(twoWeeks(), Today, {});
    QCOMPARE(started.count(), 0);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!counter.isCounting());
    QCOMPARE(counter.counted()->items().size(), 1);
    QCOMPARE(counter.counted()->items().at(0).longestStreak, 2);
}

void TestItemCounter::longCountGoesOnBetweenEvents()
{
    ItemCounter counter;
    counter.setSliceBudget(100);
    QSignalSpy started(&counter, &ItemCounter::countingStarted);
    QSignalSpy finished(&counter, &ItemCounter::finished);
    const QList<ArchivedWeek> weeks = longArchive(1, 30);
    // Runs the first slice itself, so the loop below starts at 2.
    counter.count(weeks, weeks.last().date, {});
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 0);
    QVERIFY(counter.isCounting());
    QVERIFY(!counter.counted());
    // 52 weeks of 30 items, looked at three times and read once: 1716 units, 18 slices of 100.
    for (int slice = 2; slice < 18; ++slice)
        counter.step();
    // 17 slices have used 1700 units, so 16 are left.
    QCOMPARE(finished.count(), 0);
    // The last slice comes from the event loop.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(started.count(), 1);
    QVERIFY(!counter.isCounting());
    QCOMPARE(counter.counted()->items().size(), 30);
}

void TestItemCounter::newCountDropsTheOneUnderWay()
{
    ItemCounter counter;
    counter.setSliceBudget(100);
    QSignalSpy started(&counter, &ItemCounter::countingStarted);
    QSignalSpy finished(&counter, &ItemCounter::finished);
    counter.count(longArchive(1, 30), Today, {});
    counter.count(longArchive(2, 30), Today, {});
    // One count under way, told once.
    QCOMPARE(started.count(), 1);
    QTRY_COMPARE(finished.count(), 1);
    // 104 weeks belong to the second archive; the dropped one had 52.
    QCOMPARE(counter.counted()->weeks().size(), 104);
}

// Gives a QCoreApplication, whose events QTRY_COMPARE handles while it waits.
QTEST_GUILESS_MAIN(TestItemCounter)
#include "tst_ItemCounter.moc"
