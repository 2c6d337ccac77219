/*
 * Plants data folders in temporary directories, reads them back through a read-only folder and
 * compares the week found, or the error told, with what the planted files hold. DataFolderBuilder
 * lays down a full set of data files, and each test then adds, damages or removes what it is
 * about. The result carries either a week or an error text, so tests look at the error first and
 * only then into the week. The archive of calculated weeks, the sheets and the journal of an
 * unfinished save are the three sources covered.
 */
#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "common/PlantedJournal.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/SaveJournal.h"
#include "storage/StoredWeek.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 14 December 2026 is a Monday, the default first day of the week asked for. A calculation dated
// on the 13th therefore belongs to the week before.
const QDate Monday(2026, 12, 14);
// Fourteen columns: rows that give only the first five end in nine commas, one for each column
// left empty.
const QByteArray Header = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
const QByteArray YearHeader = "week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,"
                              "Indulgences marks,Exercises points,Exercises marks\r\n";

// The folder is opened anew on each call, so a test can change files between two calls and have
// the second see the change.
StoredWeek::Read readWeek(const QString &dir, const QDate &since = Monday)
{
    ReadOnlyFolder folder(dir);
    return StoredWeek::read(folder, since);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once for each row.
class TestStoredWeek : public QObject
{
    Q_OBJECT

private slots:
    void readsTheSheetsAndTheLatestCalculation_data();
    void readsTheSheetsAndTheLatestCalculation();
    void calculationAloneLeavesTheSheets();
    void yearsAreReadFromTheDaysYearOn();
    void yearThatCannotBeReadIsTold();
    void saveCutShortIsReadAsTheNextStartLeavesIt();
    void whatCannotBeReadIsTold_data();
    void whatCannotBeReadIsTold();
};

void TestStoredWeek::readsTheSheetsAndTheLatestCalculation_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QDateTime>("calculatedAt");
    // An invalid QDateTime stands for "nothing calculated this week". The test turns it into an
    // empty optional before comparing.
    QTest::newRow("no archive") << QByteArray() << QDateTime();
    QTest::newRow("only weeks before") << Header + "1,2026-12-13,23:59:59,30,kept,,,,,,,,,\r\n" << QDateTime();
    // The week's start is inclusive: midnight on Monday counts, while 19:30:05 on Sunday does not.
    // A negative score with "not kept" is a calculation all the same.
    QTest::newRow("Monday's") << Header
            + "1,2026-12-13,19:30:05,30,kept,,,,,,,,,\r\n"
              "2,2026-12-14,00:00:00,-20,not kept,,,,,,,,,\r\n"
                              << QDateTime(Monday, QTime(0, 0));
    // Order in the file is no matter, nor a week taken out of the totals: it was calculated.
    QTest::newRow("the latest") << Header
            + "1,2026-12-16,09:00:00,30,removed,,,,,,,,,\r\n"
              "2,2026-12-15,10:00:00,30,kept,,,,,,,,,\r\n"
                                << QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    // "noon" is no time of day, so the line of the 16th is skipped and the 15th at 10:00 is the
    // latest left. The read still reports no error.
    QTest::newRow("a damaged line is left out") << Header
            + "1,2026-12-16,noon,30,kept,,,,,,,,,\r\n"
              "2,2026-12-15,10:00:00,30,kept,,,,,,,,,\r\n"
                                                << QDateTime(QDate(2026, 12, 15), QTime(10, 0));
}

void TestStoredWeek::readsTheSheetsAndTheLatestCalculation()
{
    QFETCH(QByteArray, archive);
    QFETCH(QDateTime, calculatedAt);
    QTemporaryDir dir;
    DataFolderBuilder builder;
    builder.sheet(QStringLiteral("hfood.txt"), {{1, 1}, {3, 2}})
        .sheet(QStringLiteral("indsave.txt"), {{3, 1}})
        .sheet(QStringLiteral("EXEsave.txt"), {{7, 100}});
    // The archive is planted only when the row has bytes, so "no archive" means a missing file and
    // not an empty one.
    if (!archive.isEmpty())
        builder.file(QStringLiteral("weeks.csv"), archive);
    builder.write(dir.path());
    const StoredWeek::Read read = readWeek(dir.path());
    QCOMPARE(read.error, QString());
    QVERIFY(read.week);
    // The first number of a planted pair is the day counted from 1, the second is no amount: {3,
    // 2} puts one mark at index 2, and {7, 100} one at index 6.
    QCOMPARE(read.week->dayMarks[0], (std::array<int, 7>{1, 0, 1, 0, 0, 0, 0}));
    QCOMPARE(read.week->dayMarks[1], (std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}));
    QCOMPARE(read.week->dayMarks[2], (std::array<int, 7>{0, 0, 0, 0, 0, 0, 1}));
    QCOMPARE(read.week->marks, (std::array<int, 3>{2, 1, 1}));
    QCOMPARE(read.week->calculatedAt,
             calculatedAt.isValid() ? std::optional<QDateTime>(calculatedAt) : std::optional<QDateTime>());
}

void TestStoredWeek::calculationAloneLeavesTheSheets()
{
    QTemporaryDir dir;
    // Sheets that could not be read are not read.
    writeFile(dir.filePath("weeks.csv"), Header + "1,2026-12-15,10:00:00,30,kept,,,,,,,,,\r\n");
    ReadOnlyFolder folder(dir.path());
    // The folder holds nothing but weeks.csv. Had the sheets been opened, the missing ones would
    // have ended this in an error.
    const StoredWeek::Read read = StoredWeek::calculation(folder, Monday);
    QCOMPARE(read.error, QString());
    QVERIFY(read.week);
    QCOMPARE(read.week->calculatedAt, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 15), QTime(10, 0))));
}

// The archive in its folder, a file a year, beside weeks.csv of an earlier version that a save
// has not moved yet: a year before the day's is never read, however large it is.
void TestStoredWeek::yearsAreReadFromTheDaysYearOn()
{
    QTemporaryDir dir;
    DataFolderBuilder().write(dir.path());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("weeks")));
    // 5 MiB is more than the reader takes, as the last check of this test shows. A read without an
    // error thus proves that the file was passed over.
    writeFile(dir.filePath("weeks/2025.csv"), QByteArray(5 * 1024 * 1024, ','));
    writeFile(dir.filePath("weeks/2026.csv"), YearHeader
                  + "7,2026-12-16,08:00:00,30,kept,30,1,0,0,0,0\r\n"
                    "6,2026-12-10,10:00:00,30,kept,30,1,0,0,0,0\r\n");
    writeFile(dir.filePath("weeks.csv"), Header + "1,2026-12-15,10:00:00,30,kept,,,,,,,,,\r\n");
    // The latest is taken across both files: the 16th at 08:00 in the year's file beats the 15th
    // at 10:00 in weeks.csv, though its hour is earlier.
    QCOMPARE(readWeek(dir.path()).week->calculatedAt,
             std::optional<QDateTime>(QDateTime(QDate(2026, 12, 16), QTime(8, 0))));

    // A clock set back can leave a later year's file: its weeks count as they are dated.
    writeFile(dir.filePath("weeks/2027.csv"), YearHeader + "8,2027-01-02,12:00:00,30,kept,30,1,0,0,0,0\r\n");
    const StoredWeek::Read read = readWeek(dir.path());
    QCOMPARE(read.error, QString());
    QCOMPARE(read.week->calculatedAt, std::optional<QDateTime>(QDateTime(QDate(2027, 1, 2), QTime(12, 0))));
    // From the day of an earlier year on, that year's file is read, and too large.
    QCOMPARE(readWeek(dir.path(), QDate(2025, 12, 29)).error, QStringLiteral("weeks/2025.csv is too large to be read"));
}

void TestStoredWeek::yearThatCannotBeReadIsTold()
{
    QTemporaryDir dir;
    DataFolderBuilder().write(dir.path());
    // A folder named like the year's file is there but cannot be opened as a file, even by root,
    // so the fault does not depend on who runs the test.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("weeks/2026.csv")));
    QCOMPARE(readWeek(dir.path()).error, QStringLiteral("Cannot open file weeks/2026.csv"));
    // The archive's folder itself.
    QVERIFY(QDir(dir.filePath("weeks")).removeRecursively());
    writeFile(dir.filePath("weeks"), "not a folder");
    QCOMPARE(readWeek(dir.path()).error, QStringLiteral("Cannot open the folder weeks"));
}

// A kill cut a save short after its new sheet was written: the next start finishes it, and the
// mark it holds is the week's.
void TestStoredWeek::saveCutShortIsReadAsTheNextStartLeavesIt()
{
    QTemporaryDir dir;
    DataFolderBuilder().write(dir.path());
    writeFile(dir.filePath(".Hfood.txt.vivelta-AAAAAA"), DataFolderBuilder::sheetFile({{3, 1}}));
    writeFile(dir.filePath(SaveJournal::FileName),
              plantedJournal(dir.path(), "vivelta journal 2",
                             {"@.Hfood.txt.vivelta-AAAAAA .Hfood.txt.vivelta-AAAAAA Hfood.txt - 0 0"}));
    const StoredWeek::Read read = readWeek(dir.path());
    QCOMPARE(read.error, QString());
    QVERIFY(read.week);
    // marksOn counts days from 0: the mark planted for day 3 is found at 2.
    QCOMPARE(read.week->marksOn(2), 1);
    // The journal must still be there. Reading works out what the finished save would hold but
    // leaves the finishing to the next start.
    QVERIFY(QFile::exists(dir.filePath(SaveJournal::FileName)));
}

void TestStoredWeek::whatCannotBeReadIsTold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("a sheet missing") << QStringLiteral("EXEsave.txt") << QByteArray()
                                     << QStringLiteral("Cannot open file EXEsave.txt");
    QTest::newRow("a damaged sheet") << QStringLiteral("indsave.txt") << QByteArray("8\r\nmany\r\n")
                                     << QStringLiteral("indsave.txt: 'many' is not a valid integer value");
    QTest::newRow("a sheet too large") << QStringLiteral("Hfood.txt") << QByteArray(5 * 1024 * 1024, '1')
                                       << QStringLiteral("Hfood.txt is too large to be read");
    // Its new totals were put in place and another of its new files is lost: without the identity
    // of the old file, the next start will not undo it.
    QTest::newRow("a save cut short by an earlier version")
        << SaveJournal::FileName << QByteArray("journal 1")
        << QStringLiteral("A save of the data folder was cut short and is not finished: start Vivelta once to "
                          "finish it");
}

void TestStoredWeek::whatCannotBeReadIsTold()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    DataFolderBuilder().write(dir.path());
    // The row's bytes choose the fault: empty removes the file, the word "journal 1" plants a
    // journal of that format, and anything else becomes the file's content.
    if (bytes.isEmpty()) {
        QVERIFY(QFile::remove(dir.filePath(name)));
    } else if (bytes == "journal 1") {
        writeFile(dir.filePath(".tot.cfg.vivelta-OOOOOO"), "0");
        writeFile(dir.filePath(name),
                  plantedJournal(dir.path(), "vivelta journal 1",
                                 {"@tot.cfg .tot.cfg.vivelta-BBBBBB tot.cfg .tot.cfg.vivelta-OOOOOO",
                                  "0 0 .cfig.vtz.vivelta-CCCCCC cfig.vtz -"}));
    } else {
        writeFile(dir.filePath(name), bytes);
    }
    const StoredWeek::Read read = readWeek(dir.path());
    QCOMPARE(read.error, error);
    // An error comes without a week, so a caller cannot take half-read sheets for the real ones.
    QVERIFY(!read.week);
}

QTEST_GUILESS_MAIN(TestStoredWeek)
#include "tst_StoredWeek.moc"
