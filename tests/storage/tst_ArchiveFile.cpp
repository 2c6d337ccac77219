#include "common/ArchiveWeeks.h"
#include "common/WeeksInMemory.h"
#include "model/SheetData.h"
#include "model/WeekArchive.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFolder.h"

#include <QTest>

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;
using ArchiveFile::Problem;

Q_DECLARE_METATYPE(QList<ArchivedWeek>)
Q_DECLARE_METATYPE(QList<ArchiveFile::Problem>)
using SheetItems = std::array<QList<ArchivedWeek::Item>, 3>;
Q_DECLARE_METATYPE(SheetItems)

namespace {

const QByteArray Header = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

// Two weeks: a kept one with three items on two sheets, and one not kept without marks.
QList<ArchivedWeek> twoWeeks()
{
    return {week("2026-12-13 19:30:05", 90)
                .item(Sheet::Health, "Apples", "-T-----")
                .item(Sheet::Health, "Salmon", "M-----S")
                .item(Sheet::Exercise, "Walking", "MTWTFSS"),
            week("2026-12-20 18:02:41", -20)};
}

const QByteArray TwoWeeksFile = Header
    + "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
      "1,2026-12-13,19:30:05,90,kept,Healthy Food,Salmon,Y,,,,,,Y\r\n"
      "1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,Y,Y,Y,Y,Y,Y\r\n"
      "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";

QList<Problem> noProblems()
{
    return {};
}

// A quoted line break is the field's, as a spreadsheet writes a cell of two lines.
void addQuotedLineBreakRows()
{
    const QByteArray later = "2,yesterday,18:02:41,-20,not kept,,,,,,,,,\r\n";
    // The line after the cell of two lines is line 4 of the file.
    const QList<Problem> laterLeftOut{{4, "the date \"yesterday\" is not YYYY-MM-DD", true}};
    QTest::newRow("line feed") << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Dried\nfigs\",,Y,,,,,\r\n" + later
                               << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Dried\nfigs", "-T-----")}
                               << laterLeftOut;
    QTest::newRow("CR LF") << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Dried\r\nfigs\",,Y,,,,,\r\n" + later
                           << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Dried\r\nfigs", "-T-----")}
                           << laterLeftOut;
    QTest::newRow("two breaks and quotes")
        << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"\"\"Dried\"\"\r\n\r\nfigs\",,Y,,,,,\r\n" + later
        << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90).item(Sheet::Health, "\"Dried\"\r\n\r\nfigs", "-T-----")}
        << QList<Problem>{{5, "the date \"yesterday\" is not YYYY-MM-DD", true}};
    // A quote that never closes, or closes before other text, is left open on its own line: the
    // lines after it are read as they stand, a quoted comma among them.
    QTest::newRow("open quote stays on its line")
        << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears,Y,,,,,,\r\n"
                    "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
                    "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Water, 2 litres\",,,Y,,,,\r\n"
        << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90)
                                   .item(Sheet::Health, "Apples", "-T-----")
                                   .item(Sheet::Health, "Water, 2 litres", "--W----")}
        << QList<Problem>{{2, "a quote is left open", true}};
    QTest::newRow("open quote at the end")
        << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
                    "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears,Y,,,,,,\r\n\r\nx"
        << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Apples", "-T-----")}
        << QList<Problem>{{3, "a quote is left open", true}, {5, "the week number \"x\" is not a whole number", true}};
}

// Lines of one week number that disagree on its date, time, score or status cannot be matched:
// the week is what most of its lines say, wherever they stand, and the others are told.
void addDisagreeingRows()
{
    const QByteArray apples = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n";
    const QByteArray salmon = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Salmon,Y,,,,,,Y\r\n";
    const QByteArray edited = "1,2026-12-13,19:30:05,95,kept,Exercises,Walking,Y,Y,Y,Y,Y,Y,Y\r\n";
    const QByteArray other = "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";
    const QList<ArchivedWeek> weeks{week("2026-12-13 19:30:05", 90)
                                        .item(Sheet::Health, "Apples", "-T-----")
                                        .item(Sheet::Health, "Salmon", "M-----S"),
                                    week("2026-12-20 18:02:41", -20)};
    const QString why = "its date, time, score or status differ from week 1's other lines";
    QTest::newRow("odd line last") << Header + apples + salmon + edited + other << weeks
                                   << QList<Problem>{{4, why, true}};
    QTest::newRow("odd line first") << Header + edited + other + salmon + apples
                                    << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90)
                                                               .item(Sheet::Health, "Salmon", "M-----S")
                                                               .item(Sheet::Health, "Apples", "-T-----"),
                                                           weeks.at(1)}
                                    << QList<Problem>{{2, why, true}};
    // Two against two: the earlier of the two weeks stands, in either order.
    QTest::newRow("tie") << Header + edited + edited + apples + apples << QList<ArchivedWeek>{
        week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Apples", "-T-----").item(Sheet::Health, "Apples", "-T-----")}
                         << QList<Problem>{{2, why, true}, {3, why, true}};
    QTest::newRow("tie, other order") << Header + apples + apples + edited + edited << QList<ArchivedWeek>{
        week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Apples", "-T-----").item(Sheet::Health, "Apples", "-T-----")}
                                      << QList<Problem>{{4, why, true}, {5, why, true}};
}

} // namespace

class TestArchiveFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheLayout();
    void namesSurviveTheRoundTrip_data();
    void namesSurviveTheRoundTrip();
    void sameWeeksGiveTheSameBytes();
    void calculatedWeekReadsBack();
    void exportPutsUndatedWeeksFirst();
    void readsDamagedFilesAsFarAsSound_data();
    void readsDamagedFilesAsFarAsSound();
    void columnNameAsAnItemIsAnItem_data();
    void columnNameAsAnItemIsAnItem();
    void lineOrderDoesNotChangeTheWeeks_data();
    void lineOrderDoesNotChangeTheWeeks();
    void problemsAreCountedAndTheFirstListed();
    void reportTellsOnce();
    void reportTellsDisagreements();
    void tooLargeIsNotRead();
    void weekFilesStayWithinTheirBound_data();
    void weekFilesStayWithinTheirBound();
    void yearFilesHoldAYearOfCalculates();
    void neverWritesAboveTheBound();
    void fiftyYears();

    void writesTheYearsAndTheWeeks();
    void writesOneRowAWeek();
    void yearsReadAsFarAsSound_data();
    void yearsReadAsFarAsSound();
    void weeksItemsReadAsFarAsSound_data();
    void weeksItemsReadAsFarAsSound();
    void yearsAndSingleFileMerge();
};

void TestArchiveFile::writesTheLayout()
{
    QCOMPARE(ArchiveFile::header(), Header);
    QCOMPARE(ArchiveFile::write(twoWeeks()), std::optional<QByteArray>(TwoWeeksFile));
    QCOMPARE(ArchiveFile::write({}), std::optional<QByteArray>(Header));
    QList<ArchivedWeek> removed{week("2026-12-13 19:30:05", 50).status(Status::Removed)};
    QCOMPARE(ArchiveFile::write(removed),
             std::optional<QByteArray>(Header + "1,2026-12-13,19:30:05,50,removed,,,,,,,,,\r\n"));
}

void TestArchiveFile::namesSurviveTheRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QString("Apples") << QByteArray("Apples");
    QTest::newRow("inner space") << QString("Runner Beans") << QByteArray("Runner Beans");
    QTest::newRow("comma") << QString("Water, 2 litres") << QByteArray("\"Water, 2 litres\"");
    QTest::newRow("quote") << QString("\"Big\" breakfast") << QByteArray("\"\"\"Big\"\" breakfast\"");
    QTest::newRow("blank at the ends") << QString(" Tea ") << QByteArray("\" Tea \"");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("accents") << QString("Crème brûlée") << QByteArray("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e");
    QTest::newRow("two code units") << QString::fromUcs4(U"\U0001F34E") << QByteArray("\xF0\x9F\x8D\x8E");
    // What a spreadsheet would take for a formula gets an apostrophe, which reading takes off.
    QTest::newRow("formula") << QString("=HYPERLINK(\"x\")") << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
    QTest::newRow("plus") << QString("+1 apple") << QByteArray("'+1 apple");
    QTest::newRow("minus") << QString("-ish") << QByteArray("'-ish");
    QTest::newRow("at") << QString("@home") << QByteArray("'@home");
    QTest::newRow("apostrophe") << QString("'quoted'") << QByteArray("''quoted'");
    QTest::newRow("tab") << QString("\tTab") << QByteArray("'\tTab");
    QTest::newRow("Y") << QString("Y") << QByteArray("Y");
    // A cell of two lines, as a spreadsheet writes it: the line break is the field's.
    QTest::newRow("line feed") << QString("Dried\nfigs") << QByteArray("\"Dried\nfigs\"");
    QTest::newRow("CR LF") << QString("Dried\r\nfigs") << QByteArray("\"Dried\r\nfigs\"");
    QTest::newRow("lone CR") << QString("Dried\rfigs") << QByteArray("\"Dried\rfigs\"");
    QTest::newRow("line breaks only") << QString("\n\r\n\r") << QByteArray("\"\n\r\n\r\"");
}

void TestArchiveFile::namesSurviveTheRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    const QList<ArchivedWeek> weeks{week("2026-12-13 19:30:05", -20).item(Sheet::Indulgence, name, "----F--")};
    const std::optional<QByteArray> bytes = ArchiveFile::write(weeks);
    QVERIFY(bytes);
    QCOMPARE(*bytes, Header + "1,2026-12-13,19:30:05,-20,not kept,Indulgences," + field + ",,,,,Y,,\r\n");
    const ArchiveFile::ReadResult read = ArchiveFile::read(*bytes);
    QCOMPARE(read.problems, noProblems());
    QCOMPARE(read.weeks, weeks);
}

// An archive that did not change is never written again: its bytes show it.
void TestArchiveFile::sameWeeksGiveTheSameBytes()
{
    const QList<ArchivedWeek> weeks = longArchive(2, 30);
    const std::optional<QByteArray> first = ArchiveFile::write(weeks);
    QVERIFY(first);
    QCOMPARE(ArchiveFile::write(weeks), first);
    const ArchiveFile::ReadResult read = ArchiveFile::read(*first);
    QCOMPARE(read.problemCount, 0);
    QCOMPARE(read.weeks, weeks);
    QCOMPARE(ArchiveFile::write(read.weeks), first);
}

// Whatever the row titles hold, the week Calculate keeps reads back from its file as it was kept.
void TestArchiveFile::calculatedWeekReadsBack()
{
    WeekBook book;
    SheetData &health = book.sheet(Sheet::Health);
    health.setRowCount(101);
    health.setRowTitles({"", QString::fromUtf8("Pe\0ars", 6), "=SUM(A1)", " Tea ", "Dried\r\nfigs", QString(150, u'a')});
    for (int row = 1; row <= 5; ++row)
        health.setCell(row, row, "Y");
    const ArchivedWeek kept = calculatedWeek(book, QDateTime(QDate(2026, 12, 13), QTime(19, 30, 5)));
    QCOMPARE(kept.itemCount(), 5);
    const std::optional<QByteArray> bytes = ArchiveFile::write({kept});
    QVERIFY(bytes);
    const ArchiveFile::ReadResult read = ArchiveFile::read(*bytes);
    QCOMPARE(read.problems, noProblems());
    QCOMPARE(read.weeks, QList<ArchivedWeek>{kept});
}

void TestArchiveFile::exportPutsUndatedWeeksFirst()
{
    const std::optional<QByteArray> bytes = ArchiveFile::write({"000450", "", "=1+1", "-000010"}, twoWeeks());
    QVERIFY(bytes);
    QCOMPARE(*bytes, Header
                 + "1,,,450,kept,,,,,,,,,\r\n"
                   "2,,,,kept,,,,,,,,,\r\n"
                   "3,,,'=1+1,kept,,,,,,,,,\r\n"
                   "4,,,-10,kept,,,,,,,,,\r\n"
                 + "5,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
                   "5,2026-12-13,19:30:05,90,kept,Healthy Food,Salmon,Y,,,,,,Y\r\n"
                   "5,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,Y,Y,Y,Y,Y,Y\r\n"
                   "6,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n");
}

void TestArchiveFile::readsDamagedFilesAsFarAsSound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<ArchivedWeek>>("weeks");
    QTest::addColumn<QList<Problem>>("problems");
    const QByteArray line1 = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,";
    const QByteArray line2 = "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,";
    const ArchivedWeek apples = week("2026-12-13 19:30:05", 90).item(Sheet::Health, "Apples", "-T-----");
    const ArchivedWeek bare = week("2026-12-20 18:02:41", -20);
    const auto lines = [&](const QByteArray &middle) { return Header + line1 + "\r\n" + middle + "\r\n" + line2 + "\r\n"; };
    const auto skipped = [](int line, const char *why) { return Problem{line, QString::fromUtf8(why), true}; };
    const QList<ArchivedWeek> both{apples, bare};

    QTest::newRow("sound") << lines("1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,")
                           << QList<ArchivedWeek>{ArchivedWeek(WeekMaker{apples}.item(Sheet::Exercise, "Walking", "M------")), bare}
                           << noProblems();
    QTest::newRow("empty file") << QByteArray() << QList<ArchivedWeek>{} << noProblems();
    QTest::newRow("header only") << Header << QList<ArchivedWeek>{} << noProblems();
    QTest::newRow("line ends of all kinds and a byte-order mark")
        << "\xEF\xBB\xBF" + Header.chopped(2) + "\n" + line1 + "\r" + line2 << both << noProblems();
    QTest::newRow("blank lines") << Header + "\r\n" + line1 + "\r\n\r\n\n" + line2 << both << noProblems();
    QTest::newRow("quote left open") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears,Y,,,,,,") << both
                                     << QList<Problem>{skipped(3, "a quote is left open")};
    QTest::newRow("text after a quote") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears\"x,Y,,,,,,")
                                        << both << QList<Problem>{skipped(3, "text follows a closing quote")};
    QTest::newRow("bad status") << lines("3,2026-12-14,10:00:00,30,done,,,,,,,,,") << both
                                << QList<Problem>{skipped(3, "the status \"done\" is not kept, not kept or removed")};
    QTest::newRow("bad date") << lines("3,13/12/2026,10:00:00,30,kept,,,,,,,,,") << both
                              << QList<Problem>{skipped(3, "the date \"13/12/2026\" is not YYYY-MM-DD")};
    QTest::newRow("no date: an exported undated week") << lines("3,,,450,kept,,,,,,,,,") << both
                                                       << QList<Problem>{skipped(3, "it has no date")};
    QTest::newRow("bad time") << lines("3,2026-12-14,25:00:00,30,kept,,,,,,,,,") << both
                              << QList<Problem>{skipped(3, "the time \"25:00:00\" is not HH:MM:SS")};
    QTest::newRow("bad score") << lines("3,2026-12-14,10:00:00,3O,kept,,,,,,,,,") << both
                               << QList<Problem>{skipped(3, "the score \"3O\" is not a whole number")};
    QTest::newRow("no week number") << lines(",2026-12-14,10:00:00,30,kept,,,,,,,,,") << both
                                    << QList<Problem>{skipped(3, "it has no week number")};
    QTest::newRow("unknown sheet") << lines("1,2026-12-13,19:30:05,90,kept,Food,Pears,Y,,,,,,") << both
                                   << QList<Problem>{skipped(3, "no sheet is called \"Food\"")};
    QTest::newRow("item without a sheet") << lines("1,2026-12-13,19:30:05,90,kept,,Pears,Y,,,,,,") << both
                                          << QList<Problem>{skipped(3, "it names no sheet for its item")};
    QTest::newRow("day not Y") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,Pears,x,,,,,,") << both
                               << QList<Problem>{skipped(3, "MON holds \"x\", not Y or nothing")};
    QTest::newRow("no day") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,Pears,,,,,,,") << both
                            << QList<Problem>{skipped(3, "its item has no day marked")};
    QTest::newRow("week differs from its other lines") << lines("1,2026-12-13,19:30:06,90,kept,Healthy Food,Pears,Y,,,,,,")
                                                       << both
                                                       << QList<Problem>{skipped(3, "its date, time, score or status differ from week 1's other lines")};
    QTest::newRow("week number not a number") << lines("x1,2026-12-14,10:00:00,30,kept,,,,,,,,,") << both
                                              << QList<Problem>{skipped(3, "the week number \"x1\" is not a whole number")};
    QTest::newRow("long field quoted short") << lines("3,2026-12-14,10:00:00,30," + QByteArray(100, 'z') + ",,,,,,,,,")
                                             << both
                                             << QList<Problem>{skipped(3, "the status \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\u2026\" is not kept, not kept or removed")};
    QTest::newRow("too many fields") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,Pears,Y,,,,,,,x") << both
                                     << QList<Problem>{skipped(3, "it has more fields than the header")};
    QTest::newRow("NUL") << lines(QByteArray("1,2026-12-13,19:30:05,90,kept,Healthy Food,Pe\0ars,Y,,,,,,", 58)) << both
                         << QList<Problem>{skipped(3, "it holds a NUL character")};
    // Lenient where nothing is lost: trailing empty fields left out, spaces round a mark, a time
    // without seconds, any letter case in the fixed words.
    QTest::newRow("short lines") << Header + "1,2026-12-13,19:30,90,KEPT,healthy food,Apples,, Y \r\n" + "2,2026-12-20,18:02:41,-20,Not Kept"
                                 << QList<ArchivedWeek>{ArchivedWeek(week("2026-12-13 19:30:00", 90).item(Sheet::Health, "Apples", "-T-----")), bare}
                                 << noProblems();
    // The first line of a week is damaged: its second still brings the week.
    QTest::newRow("week from its second line") << Header + "1,2026-12-13,19:30:05,90,kept,Healthy Food,Pears,?,,,,,,\r\n" + line1
                                               << QList<ArchivedWeek>{apples}
                                               << QList<Problem>{skipped(2, "MON holds \"?\", not Y or nothing")};
    QTest::newRow("Latin-1") << lines("1,2026-12-13,19:30:05,90,kept,Healthy Food,Cr\xE8me,,,Y,,,,")
                             << QList<ArchivedWeek>{ArchivedWeek(WeekMaker{apples}.item(Sheet::Health, "Crème", "--W----")), bare}
                             << QList<Problem>{{3, "it is not UTF-8 and was read as Windows-1252", false}};
    QTest::newRow("no header") << line1 + "\r\n" + line2 << both
                               << QList<Problem>{{1, "the header row is missing; the columns were taken in the usual order", false}};
    QTest::newRow("columns in another order, and one of the user's")
        << QByteArray("Item,Sheet,Week,Notes,Date,Time,Score,Status,TUE\r\n"
                      "Apples,Healthy Food,1,good week,2026-12-13,19:30:05,90,kept,Y\r\n"
                      ",,2,,2026-12-20,18:02:41,-20,not kept,\r\n")
        << both << QList<Problem>{{1, "the column \"Notes\" is not one of Vivelta's and was not read", false}};
    // A first line that names nothing but a date, above lines whose first field is a week number.
    QTest::newRow("header the lines contradict") << ",,,,,,Date,,,,,,,\r\n" + line1 + "\r\n" + line2 << both
                                                 << QList<Problem>{{1, "the header row is missing; the columns were taken in the usual order", false},
                                                                   skipped(1, "it has no week number")};
    QTest::newRow("column named twice")
        << QByteArray("week,date,time,score,status,Date\r\n1,2026-12-13,19:30:05,90,kept,x\r\n")
        << QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90)}
        << QList<Problem>{{1, "the column \"Date\" is named twice; only the first was read", false}};
    QTest::newRow("header without a time")
        << QByteArray("week,date,score,status\r\n1,2026-12-13,90,kept\r\n2,2026-12-20,-20,not kept\r\n")
        << QList<ArchivedWeek>{}
        << QList<Problem>{skipped(2, "the header has no column \"time\""), skipped(3, "the header has no column \"time\"")};
    addQuotedLineBreakRows();
    addDisagreeingRows();
}

void TestArchiveFile::readsDamagedFilesAsFarAsSound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<ArchivedWeek>, weeks);
    QFETCH(QList<Problem>, problems);
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    QCOMPARE(read.weeks, weeks);
    QCOMPARE(read.problems, problems);
    QCOMPARE(read.problemCount, int(problems.size()));
    QVERIFY(!read.tooLarge);
}

// A headerless archive whose first line's item is one of the column names: the line is a week's,
// not a header that would leave every line out.
void TestArchiveFile::columnNameAsAnItemIsAnItem_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"Date", "Time", "Week", "Score", "Status", "sheet", "MON"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestArchiveFile::columnNameAsAnItemIsAnItem()
{
    QFETCH(QString, name);
    const QByteArray bytes = "1,2026-12-13,19:30:05,90,kept,Healthy Food," + name.toLatin1()
        + ",,Y,,,,,\r\n1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,\r\n"
          "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    QCOMPARE(read.weeks, (QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90)
                                                  .item(Sheet::Health, name, "-T-----")
                                                  .item(Sheet::Exercise, "Walking", "M------"),
                                              week("2026-12-20 18:02:41", -20)}));
    QCOMPARE(read.problems,
             QList<Problem>({{1, "the header row is missing; the columns were taken in the usual order", false}}));
}

// A spreadsheet's sort, or a file turned newest first: every week is still its number, with all
// of its lines, and nothing is told.
void TestArchiveFile::lineOrderDoesNotChangeTheWeeks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<ArchivedWeek>>("weeks");
    const QByteArray apples1 = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n";
    const QByteArray salmon1 = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Salmon,Y,,,,,,Y\r\n";
    const QByteArray walking1 = "1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,Y,Y,Y,Y,Y,Y\r\n";
    const QByteArray bare2 = "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";
    const QByteArray apples3 = "3,2026-12-27,20:00:00,10,kept,Healthy Food,Apples,Y,,,,,,\r\n";
    const QByteArray cake3 = "3,2026-12-27,20:00:00,10,kept,Indulgences,Cake,,,,,,Y,\r\n";
    const auto weeks = [](const char *firstHealth, const char *secondHealth) {
        const auto days = [](const char *name) { return QByteArray(name) == "Apples" ? "-T-----" : "M-----S"; };
        return QList<ArchivedWeek>{week("2026-12-13 19:30:05", 90)
                                       .item(Sheet::Health, firstHealth, days(firstHealth))
                                       .item(Sheet::Health, secondHealth, days(secondHealth))
                                       .item(Sheet::Exercise, "Walking", "MTWTFSS"),
                                   week("2026-12-20 18:02:41", -20),
                                   week("2026-12-27 20:00:00", 10)
                                       .item(Sheet::Health, "Apples", "M------")
                                       .item(Sheet::Indulgence, "Cake", "-----S-")};
    };
    QTest::newRow("as written") << Header + apples1 + salmon1 + walking1 + bare2 + apples3 + cake3
                                << weeks("Apples", "Salmon");
    QTest::newRow("sorted by sheet") << Header + bare2 + walking1 + apples1 + salmon1 + apples3 + cake3
                                     << weeks("Apples", "Salmon");
    QTest::newRow("sorted by item") << Header + bare2 + apples1 + apples3 + cake3 + salmon1 + walking1
                                    << weeks("Apples", "Salmon");
    // The items of one sheet keep the order of their lines.
    QTest::newRow("newest first") << Header + cake3 + apples3 + bare2 + walking1 + salmon1 + apples1
                                  << weeks("Salmon", "Apples");
    QTest::newRow("shuffled, saved without line ends at the end")
        << Header + salmon1 + cake3 + bare2 + walking1 + apples3 + apples1.chopped(2) << weeks("Salmon", "Apples");
}

void TestArchiveFile::lineOrderDoesNotChangeTheWeeks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<ArchivedWeek>, weeks);
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    QCOMPARE(read.problems, noProblems());
    QCOMPARE(read.weeks, weeks);
}

void TestArchiveFile::problemsAreCountedAndTheFirstListed()
{
    QByteArray bytes = Header;
    for (int i = 0; i < 30; ++i)
        bytes += "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears\r\n";
    bytes += "2,2026-12-20,18:02:41,-20,not kept\r\n";
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    QCOMPARE(read.problemCount, 30);
    QCOMPARE(read.problems.size(), ArchiveFile::MaxProblems);
    QCOMPARE(read.problems.first().line, 2);
    QCOMPARE(read.problems.last().line, 21);
    QCOMPARE(read.weeks, QList<ArchivedWeek>{week("2026-12-20 18:02:41", -20)});
}

void TestArchiveFile::reportTellsOnce()
{
    QCOMPARE(ArchiveFile::report(ArchiveFile::read(TwoWeeksFile)), QString());
    const QByteArray damaged = "1,2026-12-13,19:30:05,90,kept,Healthy Food,Cr\xE8me,,,Y,,,,\r\n"
                               "2,2026-12-20,18:02:41,-20,gone\r\n";
    QCOMPARE(ArchiveFile::report(ArchiveFile::read(damaged)),
             QString("weeks.csv is damaged: line 1: it is not UTF-8 and was read as Windows-1252; line 1: the "
                     "header row is missing; the columns were taken in the usual order; line 2 left out: the "
                     "status \"gone\" is not kept, not kept or removed."));
    QByteArray many = Header;
    for (int i = 0; i < 22; ++i)
        many += "x\r\n";
    QVERIFY(ArchiveFile::report(ArchiveFile::read(many)).endsWith("; and 2 more."));
}

void TestArchiveFile::reportTellsDisagreements()
{
    const QList<ArchivedWeek> weeks = longArchive(1, 0).mid(0, 8);
    QCOMPARE(ArchiveFile::report(WeekArchive::Agreement{{1}, {}, {}}, weeks), QString());
    QCOMPARE(ArchiveFile::report(WeekArchive::Agreement{{}, {2}, {}}, weeks),
             QString("weeks.csv and cfig.vtz do not agree: 1 week kept in it has no weekly total that is certainly its "
                     "own (2000-01-16 19:30:02). Neither was changed for it, and deleting such a total marks no week "
                     "removed."));
    QCOMPARE(ArchiveFile::report(WeekArchive::Agreement{{}, {0, 1, 2, 3, 4, 5, 6}, {3, 9}}, weeks),
             QString("weeks.csv and cfig.vtz do not agree: 7 weeks kept in it have no weekly total that is certainly "
                     "their own (2000-01-02 19:30:00, 2000-01-09 19:30:01, 2000-01-16 19:30:02, 2000-01-23 19:30:03, "
                     "2000-01-30 19:30:04 and 2 more); 2 weekly totals have no week in it (lines 4, 10 of cfig.vtz). "
                     "Neither was changed for it, and deleting such a total marks no week removed."));
}

void TestArchiveFile::tooLargeIsNotRead()
{
    QByteArray bytes = TwoWeeksFile;
    bytes.resize(ArchiveFile::MaxFileSize + 1, '\n');
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    QVERIFY(read.tooLarge);
    QVERIFY(read.weeks.isEmpty());
    QCOMPARE(ArchiveFile::report(read), QString("weeks.csv is larger than 64 MiB and was not read."));
    bytes.resize(ArchiveFile::MaxFileSize);
    QCOMPARE(ArchiveFile::read(bytes).weeks, twoWeeks());
}

void TestArchiveFile::weekFilesStayWithinTheirBound_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QString("Apples");
    QTest::newRow("longest ASCII") << QString(100, u'a');
    QTest::newRow("all quotes") << QString(100, u'"');
    QTest::newRow("three-byte characters") << QString(100, QChar(0x20AC));
    QTest::newRow("formula, comma and three-byte characters") << u'=' + QString(98, QChar(0x20AC)) + u',';
    QTest::newRow("blank and three-byte characters") << u' ' + QString(99, QChar(0x4E2D));
    QTest::newRow("two code units") << QString::fromUcs4(U"\U0001F34E").repeated(50);
}

// The most a week can hold, every row of the three sheets marked every day under a long name,
// stays far within the bound of a week's file, and reads back as it was.
void TestArchiveFile::weekFilesStayWithinTheirBound()
{
    QFETCH(QString, name);
    WeekMaker full = week("2026-12-13 19:30:05", std::numeric_limits<qint32>::min());
    for (Sheet sheet : WeekBook::Sheets) {
        for (int row = 0; row < 100; ++row)
            full.item(sheet, name, "MTWTFSS");
    }
    const QByteArray bytes = ArchiveFile::writeItems(full);
    QVERIFY2(bytes.size() < DataFolder::MaxFileSize / 10, QByteArray::number(bytes.size()));
    const ArchiveFile::ItemsResult read = ArchiveFile::readItems(bytes);
    QCOMPARE(read.problems, noProblems());
    QCOMPARE(read.items, ArchivedWeek(full).items);
}

// A year's file holds more than a hundred Calculates a day for a year, at their longest.
void TestArchiveFile::yearFilesHoldAYearOfCalculates()
{
    ArchivedWeek longest = week("2026-12-13 19:30:05", std::numeric_limits<qint32>::min()).status(Status::NotKept);
    longest.number = std::numeric_limits<qint32>::max();
    longest.marks = ArchivedWeek::Marks{700, 700, 700};
    longest.itemsUnread = true;
    const QByteArray bytes = ArchiveFile::writeYear({longest});
    const qint64 row = bytes.size() - bytes.indexOf("\r\n") - 2;
    QVERIFY2(DataFolder::MaxFileSize / row > 100 * 366, QByteArray::number(row));
    QCOMPARE(ArchiveFile::readYear(bytes, 2026).weeks, QList<ArchivedWeek>{longest});
}

void TestArchiveFile::neverWritesAboveTheBound()
{
    // Shared copies of one week with a long name, read from a file edited by hand.
    const ArchivedWeek wide = week("2026-12-13 19:30:05", 30).item(Sheet::Health, QString(1024 * 1024, u'a'), "M------");
    QCOMPARE(ArchiveFile::write(QList<ArchivedWeek>(65, wide)), std::nullopt);
    QVERIFY(ArchiveFile::write(QList<ArchivedWeek>(63, wide)));
}

void TestArchiveFile::fiftyYears()
{
    const QList<ArchivedWeek> weeks = longArchive(50, 30);
    const std::optional<QByteArray> bytes = ArchiveFile::write(weeks);
    QVERIFY(bytes);
    // About 6 MB: a tenth of the bound.
    QVERIFY2(bytes->size() < ArchiveFile::MaxFileSize / 10, QByteArray::number(bytes->size()));
    QCOMPARE(ArchiveFile::read(*bytes).weeks, weeks);
}

namespace {

const QByteArray YearHeader = "week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,"
                              "Indulgences marks,Exercises points,Exercises marks\r\n";
const QByteArray ItemsHeader = "sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

ArchivedWeek withoutItems(ArchivedWeek week)
{
    week.items = {};
    return week;
}

// A week as a year's file gives it: its number and marks, its items left in their own file.
ArchivedWeek fromYear(ArchivedWeek week, int number, std::optional<ArchivedWeek::Marks> marks)
{
    week.number = number;
    week.marks = marks;
    week.itemsUnread = !marks || *marks != ArchivedWeek::Marks{};
    return week;
}

} // namespace

void TestArchiveFile::writesTheYearsAndTheWeeks()
{
    QList<ArchivedWeek> weeks = twoWeeks();
    weeks[0].number = 105;
    weeks[1].number = 106;
    QCOMPARE(ArchiveFile::writeYear(weeks), YearHeader
                 + "105,2026-12-13,19:30:05,90,kept,90,3,0,0,350,7\r\n"
                   "106,2026-12-20,18:02:41,-20,not kept,,,,,,\r\n");
    QCOMPARE(ArchiveFile::writeItems(weeks[0]), ItemsHeader
                 + "Healthy Food,Apples,,Y,,,,,\r\n"
                   "Healthy Food,Salmon,Y,,,,,,Y\r\n"
                   "Exercises,Walking,Y,Y,Y,Y,Y,Y,Y\r\n");
    QCOMPARE(ArchiveFile::writeItems(weeks[1]), ItemsHeader);
    // Read back, the rows are the weeks with their marks, the items in their own file.
    const ArchiveFile::ReadResult read = ArchiveFile::readYear(ArchiveFile::writeYear(weeks), 2026);
    QCOMPARE(read.problems, noProblems());
    QCOMPARE(read.weeks, (QList<ArchivedWeek>{fromYear(withoutItems(twoWeeks()[0]), 105, {{3, 0, 7}}),
                                              fromYear(twoWeeks()[1], 106, std::nullopt)}));
    const ArchiveFile::ItemsResult items = ArchiveFile::readItems(ArchiveFile::writeItems(weeks[0]));
    QCOMPARE(items.problems, noProblems());
    QCOMPARE(items.items, weeks[0].items);
}

// The export a spreadsheet charts: one row a week, the undated totals first.
void TestArchiveFile::writesOneRowAWeek()
{
    QCOMPARE(ArchiveFile::writeWeekly({"000450", "x"}, twoWeeks()), YearHeader
                 + "1,,,450,kept,,,,,,\r\n"
                   "2,,,x,kept,,,,,,\r\n"
                   "3,2026-12-13,19:30:05,90,kept,90,3,0,0,350,7\r\n"
                   "4,2026-12-20,18:02:41,-20,not kept,,,,,,\r\n");
}

void TestArchiveFile::yearsReadAsFarAsSound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<ArchivedWeek>>("weeks");
    QTest::addColumn<QList<Problem>>("problems");
    const QByteArray first = "105,2026-12-13,19:30:05,90,kept,90,3,0,0,350,7\r\n";
    const QByteArray second = "106,2026-12-20,18:02:41,-20,not kept,,,-20,1,,\r\n";
    const ArchivedWeek apples = fromYear(week("2026-12-13 19:30:05", 90), 105, {{3, 0, 7}});
    const ArchivedWeek bare = fromYear(week("2026-12-20 18:02:41", -20), 106, {{0, 1, 0}});
    const QList<ArchivedWeek> both{apples, bare};
    const auto skipped = [](int line, const char *why) { return Problem{line, QString::fromUtf8(why), true}; };
    QTest::newRow("sound") << YearHeader + first + second << both << noProblems();
    QTest::newRow("newest first") << YearHeader + second + first << both << noProblems();
    QTest::newRow("no header") << first + second << both
                               << QList<Problem>{{1, "the header row is missing; the columns were taken in the usual order", false}};
    QTest::newRow("a row of another year") << YearHeader + first + "107,2027-01-03,10:00:00,30,kept,30,1,0,0,0,0\r\n"
                                           << QList<ArchivedWeek>{apples}
                                           << QList<Problem>{skipped(3, "its date 2027-01-03 is not in 2026")};
    QTest::newRow("marks not a number") << YearHeader + first + "107,2026-12-27,10:00:00,30,kept,30,one,0,0,0,0\r\n"
                                        << QList<ArchivedWeek>{apples}
                                        << QList<Problem>{skipped(3, "Healthy Food marks holds \"one\", not a whole number")};
    QTest::newRow("one week's two rows that disagree")
        << YearHeader + first + "105,2026-12-13,19:30:05,95,kept,90,3,0,0,350,7\r\n" + first
        << QList<ArchivedWeek>{apples}
        << QList<Problem>{skipped(3, "its date, time, score or status differ from week 105's other lines")};
    // Points are what the marks earned: they are not read.
    QTest::newRow("points edited") << YearHeader + "105,2026-12-13,19:30:05,90,kept,0,3,9,0,,7\r\n"
                                   << QList<ArchivedWeek>{apples} << noProblems();
    QTest::newRow("columns in another order, without marks")
        << QByteArray("Status,Score,Week,Date,Time\r\nkept,90,105,2026-12-13,19:30:05\r\n")
        << QList<ArchivedWeek>{fromYear(week("2026-12-13 19:30:05", 90), 105, std::nullopt)} << noProblems();
    QTest::newRow("an item column is not one of a year's")
        << QByteArray("week,date,time,score,status,item\r\n105,2026-12-13,19:30:05,90,kept,Apples\r\n")
        << QList<ArchivedWeek>{fromYear(week("2026-12-13 19:30:05", 90), 105, std::nullopt)}
        << QList<Problem>{{1, "the column \"item\" is not one of Vivelta's and was not read", false}};
    QTest::newRow("a quote left open") << YearHeader + first + "106,\"2026-12-20,18:02:41,-20,not kept\r\n"
                                       << QList<ArchivedWeek>{apples} << QList<Problem>{skipped(3, "a quote is left open")};
}

void TestArchiveFile::yearsReadAsFarAsSound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<ArchivedWeek>, weeks);
    QFETCH(QList<Problem>, problems);
    const ArchiveFile::ReadResult read = ArchiveFile::readYear(bytes, 2026);
    QCOMPARE(read.weeks, weeks);
    QCOMPARE(read.problems, problems);
    QCOMPARE(read.problemCount, int(problems.size()));
}

void TestArchiveFile::weeksItemsReadAsFarAsSound_data()
{
    using Items = std::array<QList<ArchivedWeek::Item>, 3>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Items>("items");
    QTest::addColumn<QList<Problem>>("problems");
    const auto skipped = [](int line, const char *why) { return Problem{line, QString::fromUtf8(why), true}; };
    const Items two{QList<ArchivedWeek::Item>{{"Apples", 0b10}, {"Salmon", 0b1000001}}, {}, {{"Walking", 1}}};
    const QByteArray apples = "Healthy Food,Apples,,Y,,,,,\r\n";
    const QByteArray salmon = "Healthy Food,Salmon,Y,,,,,,Y\r\n";
    const QByteArray walking = "Exercises,Walking,Y,,,,,,\r\n";
    QTest::newRow("sound") << ItemsHeader + apples + salmon + walking << two << noProblems();
    QTest::newRow("sorted by sheet") << ItemsHeader + walking + apples + salmon << two << noProblems();
    QTest::newRow("no header") << apples + salmon + walking << two
                               << QList<Problem>{{1, "the header row is missing; the columns were taken in the usual order", false}};
    QTest::newRow("a fruit called Item") << "Healthy Food,Item,,Y,,,,,\r\n" + salmon + walking
                                         << Items{QList<ArchivedWeek::Item>{{"Item", 0b10}, {"Salmon", 0b1000001}}, {}, {{"Walking", 1}}}
                                         << QList<Problem>{{1, "the header row is missing; the columns were taken in the usual order", false}};
    QTest::newRow("damaged lines") << ItemsHeader + apples + ",Pears,Y,,,,,,\r\nFood,Pears,Y\r\nHealthy Food,Pears,x\r\n"
                                          "Healthy Food,Pears\r\n" + salmon + walking
                                   << two
                                   << QList<Problem>{skipped(3, "it names no sheet for its item"),
                                                     skipped(4, "no sheet is called \"Food\""),
                                                     skipped(5, "MON holds \"x\", not Y or nothing"),
                                                     skipped(6, "its item has no day marked")};
}

void TestArchiveFile::weeksItemsReadAsFarAsSound()
{
    using Items = std::array<QList<ArchivedWeek::Item>, 3>;
    QFETCH(QByteArray, bytes);
    QFETCH(Items, items);
    QFETCH(QList<Problem>, problems);
    const ArchiveFile::ItemsResult read = ArchiveFile::readItems(bytes);
    QCOMPARE(read.items, items);
    QCOMPARE(read.problems, problems);
}

// weeks.csv's weeks count from 1; those a year's file holds as well are that file's.
void TestArchiveFile::yearsAndSingleFileMerge()
{
    const QList<ArchivedWeek> single = twoWeeks();
    const ArchivedWeek moved = fromYear(withoutItems(twoWeeks()[0]), 1, {{3, 0, 7}});
    const ArchivedWeek later = fromYear(week("2026-12-27 20:00:00", 30), 3, {{1, 0, 0}});
    const QList<ArchivedWeek> merged = ArchiveFile::merge(single, {later, moved});
    ArchivedWeek second = single[1];
    second.number = 2;
    QCOMPARE(merged, (QList<ArchivedWeek>{moved, second, later}));
}

QTEST_GUILESS_MAIN(TestArchiveFile)
#include "tst_ArchiveFile.moc"
