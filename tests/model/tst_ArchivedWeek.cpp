#include "common/ArchiveWeeks.h"
#include "common/WeeksInMemory.h"
#include "model/ArchivedWeek.h"
#include "model/SheetData.h"
#include "model/WeekBook.h"

#include <QTest>

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;
using Items = QList<ArchivedWeek::Item>;

Q_DECLARE_METATYPE(ArchivedWeek::Status)

namespace {

// A book as the window holds it once shown: 101 rows, the item list's lines as row titles.
void titleSheet(WeekBook &book, Sheet sheet, const QStringList &titles)
{
    book.sheet(sheet).setRowCount(101);
    book.sheet(sheet).setRowTitles(titles);
}

const QDateTime Sunday(QDate(2026, 12, 13), QTime(19, 30, 5, 678));

} // namespace

class TestArchivedWeek : public QObject
{
    Q_OBJECT

private slots:
    void recordsMarkedItemsWithTheirDays();
    void scoreAndStatusAsCalculateDecides_data();
    void scoreAndStatusAsCalculateDecides();
    void titleCellMarksCountButAreNoItems();
    void onlyTheMarkingAreaIsListed();
    void timeIsLocalToTheSecond();
    void longTitlesAreCut_data();
    void longTitlesAreCut();
    void marksFromTheRowOrTheItems();
};

void TestArchivedWeek::recordsMarkedItemsWithTheirDays()
{
    WeekBook book;
    titleSheet(book, Sheet::Health, {"", "Apples", "Runner Beans", "Salmon"});
    titleSheet(book, Sheet::Exercise, {"", "Walking"});
    SheetData &health = book.sheet(Sheet::Health);
    health.setCell(2, 1, "Y");            // Apples, Tuesday
    health.setCell(1, 3, "Y");            // Salmon, Monday
    health.setCell(7, 3, "Y");            // Salmon, Sunday
    health.setCell(3, 2, "y");            // no mark
    health.setCell(4, 2, " Y");           // no mark
    book.sheet(Sheet::Exercise).setCell(5, 7, "Y"); // a row without a title: an item without a name

    const ArchivedWeek week = calculatedWeek(book, Sunday);
    QCOMPARE(week.itemsOf(Sheet::Health), (Items{{"Apples", 0b0000010}, {"Salmon", 0b1000001}}));
    QCOMPARE(week.itemsOf(Sheet::Indulgence), Items{});
    QCOMPARE(week.itemsOf(Sheet::Exercise), (Items{{"", 0b0010000}}));
    QCOMPARE(week.itemCount(), 3);
    QCOMPARE(week.score, 30 * 3 + 50);
}

void TestArchivedWeek::scoreAndStatusAsCalculateDecides_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("indulgences");
    QTest::addColumn<int>("exercises");
    QTest::addColumn<int>("score");
    QTest::addColumn<Status>("status");
    QTest::newRow("nothing") << 0 << 0 << 0 << 0 << Status::NotKept;
    QTest::newRow("90") << 2 << 1 << 1 << 90 << Status::Kept;
    QTest::newRow("-60") << 0 << 3 << 0 << -60 << Status::NotKept;
    QTest::newRow("-10") << 1 << 2 << 0 << -10 << Status::NotKept;
    QTest::newRow("10") << 1 << 1 << 0 << 10 << Status::Kept;
}

// The week goes into the totals exactly when Calculate puts it there.
void TestArchivedWeek::scoreAndStatusAsCalculateDecides()
{
    QFETCH(int, health);
    QFETCH(int, indulgences);
    QFETCH(int, exercises);
    QFETCH(int, score);
    QFETCH(Status, status);
    WeekBook book;
    const std::array<int, 3> marks{health, indulgences, exercises};
    for (Sheet sheet : WeekBook::Sheets) {
        for (int i = 0; i < marks[size_t(sheet)]; ++i)
            book.sheet(sheet).setCell(1 + i, 1, "Y");
    }
    const int totalsBefore = book.totals()->rowCount();
    const ArchivedWeek week = calculatedWeek(book, Sunday);
    QCOMPARE(week.score, score);
    QCOMPARE(week.status, status);
    QCOMPARE(book.weekScore(), week.score);
    QCOMPARE(book.totals()->rowCount() - totalsBefore, status == Status::Kept ? 1 : 0);
}

// An item named "Y" is a mark in its title cell: Calculate counts it, though it is no day.
void TestArchivedWeek::titleCellMarksCountButAreNoItems()
{
    WeekBook book;
    titleSheet(book, Sheet::Health, {"", "Y", "Salmon"});
    book.sheet(Sheet::Health).setCell(3, 0, "Y"); // a day title reading Y
    book.sheet(Sheet::Health).setCell(1, 2, "Y");
    const ArchivedWeek week = calculatedWeek(book, Sunday);
    QCOMPARE(week.score, 90);
    QCOMPARE(week.itemsOf(Sheet::Health), (Items{{"Salmon", 0b0000001}}));
}

void TestArchivedWeek::onlyTheMarkingAreaIsListed()
{
    WeekBook book;
    SheetData &sheet = book.sheet(Sheet::Indulgence);
    sheet.setRowCount(101);
    sheet.setCell(7, 100, "Y"); // the last row of the marking area
    sheet.setCell(1, 101, "Y"); // outside the counts: neither counted nor listed
    sheet.setCell(8, 5, "Y");   // beyond the columns
    QCOMPARE(calculatedWeek(book, Sunday).itemsOf(Sheet::Indulgence), (Items{{"", 0b1000000}}));

    // A sheet file may give fewer columns: only those days can be marked.
    sheet.setColCount(4);
    sheet.setCell(3, 9, "Y");
    sheet.setRowTitles({"", "", "", "", "", "", "", "", "", "Cake"});
    QCOMPARE(calculatedWeek(book, Sunday).itemsOf(Sheet::Indulgence), (Items{{"Cake", 0b0000100}}));
}

void TestArchivedWeek::timeIsLocalToTheSecond()
{
    WeekBook book;
    const ArchivedWeek week = calculatedWeek(book, Sunday);
    QCOMPARE(week.date, QDate(2026, 12, 13));
    QCOMPARE(week.time, QTime(19, 30, 5));
    QCOMPARE(week.calculatedAt(), QDateTime(QDate(2026, 12, 13), QTime(19, 30, 5)));
    // A time given in UTC is the user's local time in the archive.
    const QDateTime utc = Sunday.toUTC();
    WeekBook other;
    QCOMPARE(calculatedWeek(other, utc).time, QTime(19, 30, 5));
}

void TestArchivedWeek::longTitlesAreCut_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("length");
    QTest::newRow("short") << QString("Salmon") << 6;
    QTest::newRow("exactly the bound") << QString(100, u'a') << 100;
    QTest::newRow("longer") << QString(150, u'a') << 100;
    // A character of two code units that the cut would split is left out whole.
    QTest::newRow("split pair") << QString(99, u'a') + QString::fromUcs4(U"\U0001F34E") << 99;
    QTest::newRow("whole pair") << QString(98, u'a') + QString::fromUcs4(U"\U0001F34E\U0001F34E") << 100;
}

void TestArchivedWeek::longTitlesAreCut()
{
    QFETCH(QString, title);
    QFETCH(int, length);
    const QString name = MarkedItem::nameOf(title);
    QCOMPARE(name.size(), length);
    QVERIFY(title.startsWith(name));
    QVERIFY(!name.back().isHighSurrogate());
}

// The marks a week's row tells, or its items, or nothing for a week kept without its items.
void TestArchivedWeek::marksFromTheRowOrTheItems()
{
    ArchivedWeek full = week("2026-12-13 19:30:05", 80)
                            .item(Sheet::Health, "Apples", "-T-----")
                            .item(Sheet::Exercise, "Walking", "M-----S");
    QCOMPARE(full.sheetMarks(), std::optional<ArchivedWeek::Marks>({1, 0, 2}));
    ArchivedWeek bare = week("2026-12-13 19:30:05", 80);
    QCOMPARE(bare.sheetMarks(), std::nullopt);
    QCOMPARE(ArchivedWeek(week("2026-12-13 19:30:05", 0)).sheetMarks(), std::optional<ArchivedWeek::Marks>({0, 0, 0}));
    bare.marks = ArchivedWeek::Marks{3, 1, 0};
    bare.itemsUnread = true;
    QCOMPARE(bare.sheetMarks(), bare.marks);
    QCOMPARE(ArchivedWeek::dayCount(WeekMaker::days("MTWTFSS")), 7);
}

QTEST_GUILESS_MAIN(TestArchivedWeek)
#include "tst_ArchivedWeek.moc"
