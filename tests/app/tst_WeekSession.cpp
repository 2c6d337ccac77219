// The session's week archive: each Calculate kept in weeks.csv with the eight files, in step with
// the weekly totals, read only when something needs it, and a damaged one told once and kept.

#include "app/WeekSession.h"
#include "common/ArchiveWeeks.h"
#include "common/ChildProcess.h"
#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "model/Clock.h"
#include "model/WeekArchive.h"
#include "platform/ErrorHandler.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFolder.h"
#include "storage/FolderNote.h"
#include "storage/VersionHistory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QDirIterator>
#include <QSignalSpy>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Sheet = WeekBook::Sheet;

Q_DECLARE_METATYPE(WeekBook::Calculation)
Q_DECLARE_METATYPE(WeekBook::TotalRemoval)

class TestWeekSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calculateKeepsTheWeekWithItsItemsAndDays();
    void nothingNeedsTheArchive_data();
    void nothingNeedsTheArchive();
    void takenBackCalculationLeavesNoWeek();
    void deletedTotalMarksItsWeekRemoved();
    void damagedArchiveIsToldAndLeftAsItIs();
    void damagedArchiveGoesToTheHistoryWhenAWeekChanges();
    void unreadTotalsLeaveTheArchiveAlone();
    void exportGivesTheWeeksShownNeverOverTheData();
    void lineOrderChangesNoWeek_data();
    void lineOrderChangesNoWeek();
    void archiveThatCannotBeUsedSavesNothing_data();
    void archiveThatCannotBeUsedSavesNothing();
    void undoneChangeLeavesTheSavePossible();
    void noteTellsALongDamagedLineAndTheRest();

    void aCalculateReadsItsOwnYearAlone();
    void weeksAreNumberedAcrossTheYears();
    void aDamagedYearIsToldAndKeptWhenItChanges();
    void aWeeksItemsAreReadWhenShownAndTheirDamageTold();
    void linksInTheArchiveAreNotFollowed_data();
    void linksInTheArchiveAreNotFollowed();
    void strangersNamesInTheArchiveAreLeftAlone();
    void aKilledSaveLeavesAllOldOrAllNew_data();
    void aKilledSaveLeavesAllOldOrAllNew();
    void aKeptYearIsPutBack();

private:
    std::unique_ptr<WeekSession> start();
    QByteArray file(const QString &name) const { return fileBytes(m_dir->filePath(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// weeks.csv, as earlier versions kept the archive.
const QByteArray Header = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
// A year's file, weeks/2026.csv, and a week's, weeks/2026/1.csv.
const QByteArray YearHeader = "week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,"
                              "Indulgences marks,Exercises points,Exercises marks\r\n";
const QByteArray ItemsHeader = "sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

// A year's file that reads whole and is as the program writes it, its weeks not kept, so that no
// total needs them: within the file's bound, and with no room for one more week.
QByteArray fullYear()
{
    QByteArray bytes = YearHeader;
    for (int number = 1;; ++number) {
        const QByteArray row = QByteArray::number(number) + ",2026-12-06,10:00:00,-20,not kept,,,,,,\r\n";
        if (bytes.size() + row.size() > DataFolder::MaxFileSize)
            return bytes;
        bytes += row;
    }
}

} // namespace

void TestWeekSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 13), QTime(19, 30, 5)); });
    DataFolderBuilder()
        .sheet("hfood.txt", {{2, 1}, {5, 1}}) // Apples on Tuesday and Friday
        .sheet("EXEsave.txt", {{1, 2}}) // Walking on Monday
        .file("mem1.txt", "\r\nApples\r\n")
        .file("mem3.txt", "\r\nRunning\r\nWalking\r\n")
        .file("cfig.vtz", "000450\r\n")
        .file("tot.cfg", "450")
        .write(m_dir->path());
}

void TestWeekSession::cleanup()
{
    Clock::setNowForTesting({});
}

std::unique_ptr<WeekSession> TestWeekSession::start()
{
    auto session = std::make_unique<WeekSession>(m_dir->path());
    session->readSheetsAndRunningTotal();
    session->readListsAndTotals();
    session->book().showRows();
    return session;
}

void TestWeekSession::calculateKeepsTheWeekWithItsItemsAndDays()
{
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    session->close();
    QCOMPARE(file("weeks/2026.csv"), YearHeader + "1,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2026/1.csv"), ItemsHeader + "Healthy Food,Apples,,Y,,,Y,,\r\nExercises,Walking,Y,,,,,,\r\n");
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000110\r\n"));
    QVERIFY(!QFile::exists(m_dir->filePath("weeks.csv")));
    // A second Calculate of the week is a week of its own, as it is a total of its own.
    auto again = start();
    again->book().offerEndOfWeek();
    again->book().calculate();
    QCOMPARE(again->archive()->count(), 2);
    QCOMPARE(again->archive()->undatedCount(3), 1);
    again->close();
    QCOMPARE(file("weeks/2026.csv"), YearHeader
                 + "1,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n"
                   "2,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2026/2.csv"), file("weeks/2026/1.csv"));
}

void TestWeekSession::nothingNeedsTheArchive_data()
{
    QTest::addColumn<bool>("archiveExists");
    QTest::newRow("none yet") << false;
    QTest::newRow("one there") << true;
}

// A run without a calculation neither reads nor writes the archive.
void TestWeekSession::nothingNeedsTheArchive()
{
    QFETCH(bool, archiveExists);
    const QByteArray weeks = Header + "1,2026-12-06,10:00:00,450,kept,,,,,,,,,\r\n";
    if (archiveExists)
        writeFile(m_dir->filePath("weeks.csv"), weeks);
    struct stat before = {};
    ::stat(QFile::encodeName(m_dir->filePath("weeks.csv")).constData(), &before);
    auto session = start();
    session->book().sheet(Sheet::Health).setCell(3, 1, "Y");
    session->close();
    QCOMPARE(QFile::exists(m_dir->filePath("weeks.csv")), archiveExists);
    if (archiveExists) {
        struct stat after = {};
        ::stat(QFile::encodeName(m_dir->filePath("weeks.csv")).constData(), &after);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(file("weeks.csv"), weeks);
    }
}

void TestWeekSession::takenBackCalculationLeavesNoWeek()
{
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    session->book().history()->undo();
    QCOMPARE(session->archive()->count(), 0);
    session->close();
    QVERIFY(!QFile::exists(m_dir->filePath("weeks.csv")));
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n"));
}

// A total deleted in a folder of weeks.csv marks its week removed, and the weeks move into their
// years, weeks.csv into the history.
void TestWeekSession::deletedTotalMarksItsWeekRemoved()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000450\r\n000090\r\n");
    const QByteArray single = Header + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n";
    writeFile(m_dir->filePath("weeks.csv"), single);
    auto session = start();
    // The first total is from before the archive: its removal changes no week.
    session->book().removeTotal(0);
    QCOMPARE(session->archive()->at(0).status, ArchivedWeek::Status::Kept);
    session->book().removeTotal(0);
    QCOMPARE(session->archive()->at(0).status, ArchivedWeek::Status::Removed);
    session->close();
    QCOMPARE(file("weeks/2026.csv"), YearHeader + "1,2026-12-06,10:00:00,90,removed,,,,,,\r\n");
    QVERIFY(!QFile::exists(m_dir->filePath("weeks.csv")));
    QCOMPARE(keptVersions(m_dir->path(), "weeks.csv"), (QList<QPair<QByteArray, QString>>{{single, ""}}));
    QCOMPARE(file("cfig.vtz"), QByteArray());
    // In its year from then on, the week's removal is its own year's file's change alone.
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeFile(m_dir->filePath("weeks/2026.csv"), YearHeader + "1,2026-12-06,10:00:00,90,kept,,,,,,\r\n");
    auto next = start();
    next->book().removeTotal(0);
    next->close();
    QCOMPARE(file("weeks/2026.csv"), YearHeader + "1,2026-12-06,10:00:00,90,removed,,,,,,\r\n");
}

namespace {

const QByteArray Damaged = Header
    + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n"
      "2,yesterday,10:00:00,30,kept,,,,,,,,,\r\n"
      "3,2026-12-12,11:00:00,-20,not kept,,,,,,,,,\r\n";

} // namespace

// Looking at the weeks of a damaged archive tells what was left out, and changes nothing.
void TestWeekSession::damagedArchiveIsToldAndLeftAsItIs()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeFile(m_dir->filePath("weeks.csv"), Damaged);
    auto session = start();
    QCOMPARE(session->archive()->count(), 2); // the Week window asks, and gets what is sound
    session->close();
    QVERIFY(session->leaveWord({}) == false);
    QCOMPARE(file("weeks.csv"), Damaged);
    QCOMPARE(keptVersions(m_dir->path(), "weeks.csv"), (QList<QPair<QByteArray, QString>>{}));
    const QByteArray note = file(FolderNote::FileName);
    QVERIFY2(note.contains("weeks.csv is damaged: line 3 left out"), note.constData());
}

void TestWeekSession::damagedArchiveGoesToTheHistoryWhenAWeekChanges()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeFile(m_dir->filePath("weeks.csv"), Damaged);
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    session->close();
    QVERIFY(session->leaveWord({}) == false);
    // What could be read is kept with the new week, the damaged file is in the history, and the
    // note tells of line 3.
    QCOMPARE(file("weeks/2026.csv"), YearHeader
                 + "1,2026-12-06,10:00:00,90,kept,,,,,,\r\n"
                   "2,2026-12-12,11:00:00,-20,not kept,,,,,,\r\n"
                   "3,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2026/3.csv"), ItemsHeader + "Healthy Food,Apples,,Y,,,Y,,\r\nExercises,Walking,Y,,,,,,\r\n");
    QCOMPARE(keptVersions(m_dir->path(), "weeks.csv"), (QList<QPair<QByteArray, QString>>{{Damaged, "rejected"}}));
    const QByteArray note = file(FolderNote::FileName);
    QVERIFY2(note.contains("weeks.csv is damaged: line 3 left out"), note.constData());
    // Told once: the next run finds a sound archive.
    QVERIFY(QFile::remove(m_dir->filePath(FolderNote::FileName)));
    auto next = start();
    QCOMPARE(next->archive()->count(), 3);
    next->close();
    next->leaveWord({});
    QVERIFY(!QFile::exists(m_dir->filePath(FolderNote::FileName)));
}

// Beside weekly totals that were not read, no week can be placed: the archive stays as it is.
void TestWeekSession::unreadTotalsLeaveTheArchiveAlone()
{
    const QByteArray weeks = Header + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n";
    writeFile(m_dir->filePath("weeks.csv"), weeks);
    QVERIFY(QFile::remove(m_dir->filePath("indsave.txt")));
    WeekSession session(m_dir->path());
    QVERIFY(!errorOf([&] { session.readSheetsAndRunningTotal(); }).isEmpty());
    session.book().offerEndOfWeek();
    session.book().calculate();
    QVERIFY(!session.archive());
    session.close();
    QCOMPARE(file("weeks.csv"), weeks);
}

// The Week window's export: the weeks as this run has them, unsaved ones included, and never over
// the folder the session holds, by whatever path it is reached now.
void TestWeekSession::exportGivesTheWeeksShownNeverOverTheData()
{
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    QTemporaryDir elsewhere;
    QCOMPARE(session->exportTo(elsewhere.filePath("weeks.csv")), QString());
    QCOMPARE(fileBytes(elsewhere.filePath("weeks.csv")),
             Header
                 + "1,,,450,kept,,,,,,,,,\r\n"
                   "2,2026-12-13,19:30:05,110,kept,Healthy Food,Apples,,Y,,,Y,,\r\n"
                   "2,2026-12-13,19:30:05,110,kept,Exercises,Walking,Y,,,,,,\r\n");
    QVERIFY(QDir().mkpath(m_dir->filePath("history/000001-2026-12-06T10-00-00")));
    const QString moved = elsewhere.filePath("moved");
    QVERIFY(QDir().rename(m_dir->path(), moved));
    const auto movedBack = qScopeGuard([&] { QDir().rename(moved, m_dir->path()); });
    QCOMPARE(session->exportTo(moved + "/CFIG.VTZ"),
             moved + "/CFIG.VTZ is one of Vivelta's data files; export to another file");
    const QString kept = moved + "/history/000001-2026-12-06T10-00-00/weeks.csv";
    QCOMPARE(session->exportTo(kept), kept + " is in the history of Vivelta's data; export to another file");
    QVERIFY(!QFile::exists(kept));
    QCOMPARE(fileBytes(moved + "/cfig.vtz"), QByteArray("000450\r\n"));
}

void TestWeekSession::lineOrderChangesNoWeek_data()
{
    QTest::addColumn<QByteArray>("lines");
    const QByteArray apples1 = "1,2026-11-29,20:00:00,90,kept,Healthy Food,Apples,,Y,,,,,\r\n";
    const QByteArray walking1 = "1,2026-11-29,20:00:00,90,kept,Exercises,Walking,Y,,,,,,\r\n";
    const QByteArray salmon2 = "2,2026-12-06,20:00:00,60,kept,Healthy Food,Salmon,Y,,,,,,\r\n";
    const QByteArray cake2 = "2,2026-12-06,20:00:00,60,kept,Indulgences,Cake,,,,,,Y,\r\n";
    const QByteArray running3 = "3,2026-12-13,19:00:00,120,kept,Exercises,Running,,,Y,,,,\r\n";
    QTest::newRow("as written") << apples1 + walking1 + salmon2 + cake2 + running3;
    QTest::newRow("sorted by sheet in a spreadsheet") << walking1 + running3 + apples1 + salmon2 + cake2;
    QTest::newRow("newest first") << running3 + cake2 + salmon2 + walking1 + apples1;
}

// A spreadsheet's sort of weeks.csv changes no week: looking at them rewrites nothing, and a
// deleted total marks its own week removed.
void TestWeekSession::lineOrderChangesNoWeek()
{
    QFETCH(QByteArray, lines);
    writeFile(m_dir->filePath("cfig.vtz"), "000450\r\n000090\r\n000060\r\n000120\r\n");
    writeFile(m_dir->filePath("weeks.csv"), Header + lines);
    const struct stat before = lstatOf(m_dir->filePath("weeks.csv"));
    {
        auto session = start();
        QCOMPARE(session->archive()->count(), 3);
        QCOMPARE(session->archive()->undatedCount(4), 1);
        session->close();
        QVERIFY(!session->leaveWord({}));
    }
    QCOMPARE(file("weeks.csv"), Header + lines);
    QCOMPARE(lstatOf(m_dir->filePath("weeks.csv")).st_ino, before.st_ino);
    QVERIFY(!QFile::exists(m_dir->filePath(FolderNote::FileName)));

    auto session = start();
    session->book().removeTotal(1); // 000090, the first week's
    session->close();
    QCOMPARE(file("weeks/2026.csv"), YearHeader
                 + "1,2026-11-29,20:00:00,90,removed,30,1,0,0,50,1\r\n"
                   "2,2026-12-06,20:00:00,60,kept,30,1,-20,1,0,0\r\n"
                   "3,2026-12-13,19:00:00,120,kept,0,0,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2026/1.csv"), ItemsHeader + "Healthy Food,Apples,,Y,,,,,\r\nExercises,Walking,Y,,,,,,\r\n");
    QCOMPARE(file("weeks/2026/2.csv"), ItemsHeader + "Healthy Food,Salmon,Y,,,,,,\r\nIndulgences,Cake,,,,,,Y,\r\n");
    QCOMPARE(file("weeks/2026/3.csv"), ItemsHeader + "Exercises,Running,,,Y,,,,\r\n");
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000060\r\n000120\r\n"));
}

void TestWeekSession::archiveThatCannotBeUsedSavesNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("archive"); // the file of the archive the Calculate needs
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("failure");
    const QString then
        = QStringLiteral(". The weekly totals are saved only with their weeks: while this change stands, "
                         "the data files will not be saved");
    for (const QString &archive : {QStringLiteral("weeks.csv"), QStringLiteral("weeks/2026.csv")}) {
        const QString cannotOpen = "Cannot open file " + archive;
        const QString bound = archive == "weeks.csv" ? "64" : "4";
        QTest::addRow("%s unreadable", qPrintable(archive))
            << "unreadable" << archive << cannotOpen + ": Permission denied" + then << cannotOpen + ": Permission denied";
        QTest::addRow("a folder in place of %s", qPrintable(archive))
            << "folder" << archive << cannotOpen + ": it is a folder" + then << cannotOpen + ": it is a folder";
        QTest::addRow("%s larger than its bound", qPrintable(archive))
            << "larger" << archive << cannotOpen + ": it is larger than " + bound + " MiB" + then
            << cannotOpen + ": it is larger than " + bound + " MiB";
    }
    QTest::newRow("a file in place of the archive's folder")
        << "folder" << "weeks" << "Cannot open file weeks: it is not a folder" + then
        << "Cannot open file weeks: it is not a folder";
    // It reads whole; the new week does not fit.
    QTest::newRow("a year just under its bound")
        << "full" << "weeks/2026.csv" << QString() << "Cannot create file weeks/2026.csv: it would be larger than 4 MiB";
}

// As an ordinary user (the tests run as root, who may read anything): an archive that cannot be
// read, or cannot take the new week, is told at the Calculate where it can be, and the save that
// would change the weekly totals without it changes nothing, says why and keeps what it would have
// saved for a restore.
void TestWeekSession::archiveThatCannotBeUsedSavesNothing()
{
    QFETCH(QString, state);
    QFETCH(QString, archive);
    QFETCH(QString, told);
    QFETCH(QString, failure);
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    const QString path = m_dir->filePath(archive);
    const bool single = archive == "weeks.csv";
    if (archive != "weeks")
        QVERIFY(QDir(m_dir->path()).mkpath(QFileInfo(path).path()));
    if (state == "unreadable") {
        writeFile(path, single ? Header + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n"
                               : YearHeader + "1,2026-12-06,10:00:00,90,kept,,,,,,\r\n");
    } else if (state == "folder") {
        if (archive == "weeks")
            writeFile(path, "not a folder");
        else
            QVERIFY(QDir(m_dir->path()).mkpath(archive));
    } else if (state == "larger") {
        writeFile(path, single ? Header : YearHeader);
        QVERIFY(::truncate(QFile::encodeName(path).constData(), DataFolder::maxSizeOf(archive) + 1) == 0);
    } else {
        writeFile(path, fullYear());
        QVERIFY(QFileInfo(path).size() > DataFolder::MaxFileSize - 50);
    }
    QDirIterator entries(m_dir->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QVERIFY(::chown(QFile::encodeName(m_dir->path()).constData(), 65534, 65534) == 0);
    while (entries.hasNext())
        QVERIFY(::chown(QFile::encodeName(entries.next()).constData(), 65534, 65534) == 0);
    if (state == "unreadable")
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    const struct stat before = lstatOf(path);

    const QByteArray said = asOrdinaryUser([this] {
        QStringList reports;
        ErrorHandler::setSink([&reports](const QString &message) { reports << message; });
        auto session = start();
        session->book().offerEndOfWeek();
        session->book().calculate();
        const QString atCalculate = reports.join(u'|');
        const QString atClose = errorOf([&] { session->close(); });
        session->leaveWord({});
        return (atCalculate + u'\n' + atClose).toUtf8();
    });
    QCOMPARE(QString::fromUtf8(said), told + u'\n' + failure);

    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n"));
    QCOMPARE(file("tot.cfg"), QByteArray("450"));
    const struct stat after = lstatOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QVERIFY(!QFile::exists(m_dir->filePath("weeks/2026/1.csv")));
    QCOMPARE(keptVersions(m_dir->path(), "cfig.vtz"),
             (QList<QPair<QByteArray, QString>>{{"000450\r\n000110\r\n", "not saved"}}));
    const QString note = QString::fromUtf8(file(FolderNote::FileName));
    QVERIFY2(note.contains(failure + u'.') && note.contains("\"vivelta --restore "), qPrintable(note));
}

// Calculate and a deleted total are told at once while the archive cannot be read; taken back,
// they leave nothing that the save would lose.
void TestWeekSession::undoneChangeLeavesTheSavePossible()
{
    QVERIFY(QDir(m_dir->path()).mkdir("weeks.csv"));
    QStringList reports;
    ErrorHandler::setSink([&reports](const QString &message) { reports << message; });
    const auto unsetSink = qScopeGuard([] { ErrorHandler::setSink({}); });
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    session->book().removeTotal(0);
    QCOMPARE(reports.size(), 2);
    QVERIFY(reports.at(1).startsWith("Cannot open file weeks.csv: it is a folder. "));
    session->book().history()->undo();
    session->book().history()->undo();
    session->close();
    QVERIFY(!session->leaveWord({}));
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n"));
    QVERIFY(QFileInfo(m_dir->filePath("weeks.csv")).isDir());
}

// One damaged line of 17 KiB once left the note empty: the next start told neither the damage nor
// the run's other notices.
void TestWeekSession::noteTellsALongDamagedLineAndTheRest()
{
    writeFile(m_dir->filePath("weeks.csv"),
              Header + "1,2026-12-06,10:00:00,90," + QByteArray(17 * 1024, 'x')
                  + ",,,,,,,,,\r\n2,2026-12-12,11:00:00,-20,not kept,,,,,,,,,\r\n");
    auto session = start();
    session->book().offerEndOfWeek();
    session->book().calculate();
    session->book().sheet(Sheet::Health).setCell(3, 1, "Y");
    writeFile(m_dir->filePath("hfood.txt"), DataFolderBuilder::sheetFile({{1, 1}})); // another program's
    session->close();
    session->leaveWord({});
    const QString note = QString::fromUtf8(file(FolderNote::FileName));
    QVERIFY2(note.contains("Another program changed Hfood.txt while Vivelta ran"), qPrintable(note));
    QVERIFY2(note.contains("weeks.csv is damaged: line 2 left out: the status \"" + QString(40, u'x') + QChar(0x2026)
                           + "\" is not kept, not kept or removed."),
             qPrintable(note));
}

namespace {

// A file of the archive's folder, its folders made as needed.
void writeArchiveFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, bytes);
}

void at(const QDateTime &now)
{
    Clock::setNowForTesting([now] { return now; });
}

// The week ended and calculated, as the day name and Calculate do.
void calculateIn(WeekSession &session)
{
    session.book().offerEndOfWeek();
    session.book().calculate();
}

QByteArray weekRow(int number, const char *date, int score, const char *status = "kept")
{
    return QByteArray::number(number) + ',' + date + ",20:00:00," + QByteArray::number(score) + ',' + status
        + ",,,,,,\r\n";
}

} // namespace

// A Calculate reads and writes its own year (and the newest, to number the week); another year's
// file that cannot be read is nothing to it, while a removed total, which pairs every year's
// weeks with the totals, is told and saved with nothing.
void TestWeekSession::aCalculateReadsItsOwnYearAlone()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000450\r\n000090\r\n000060\r\n");
    QVERIFY(QDir(m_dir->path()).mkpath("weeks/2020.csv")); // a folder: no year's file can be read there
    writeArchiveFile(m_dir->filePath("weeks/2025.csv"), YearHeader + weekRow(1, "2025-06-01", 90));
    writeArchiveFile(m_dir->filePath("weeks/2026.csv"), YearHeader + weekRow(2, "2026-12-06", 60));
    QStringList reports;
    ErrorHandler::setSink([&reports](const QString &message) { reports << message; });
    const auto unsetSink = qScopeGuard([] { ErrorHandler::setSink({}); });
    auto session = start();
    calculateIn(*session);
    session->close();
    QVERIFY(!session->leaveWord({}));
    QCOMPARE(reports, QStringList());
    QCOMPARE(file("weeks/2026.csv"),
             YearHeader + weekRow(2, "2026-12-06", 60) + "3,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2025.csv"), YearHeader + weekRow(1, "2025-06-01", 90));
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000090\r\n000060\r\n000110\r\n"));

    auto next = start();
    next->book().removeTotal(1);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.at(0).startsWith("Cannot open file weeks/2020.csv: it is a folder. "), qPrintable(reports.at(0)));
    QVERIFY(!errorOf([&] { next->close(); }).isEmpty());
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000090\r\n000060\r\n000110\r\n"));
}

// A week's number counts on from the newest year's last, into a new year and with a clock set
// back; the weeks are shown in the order they were calculated.
void TestWeekSession::weeksAreNumberedAcrossTheYears()
{
    for (const QDateTime &when : {QDateTime(QDate(2026, 12, 27), QTime(20, 0)), QDateTime(QDate(2027, 1, 3), QTime(20, 0)),
                                  QDateTime(QDate(2025, 6, 1), QTime(20, 0))}) {
        at(when);
        auto session = start();
        calculateIn(*session);
        session->close();
    }
    QCOMPARE(file("weeks/2026.csv"), YearHeader + "1,2026-12-27,20:00:00,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2027.csv"), YearHeader + "2,2027-01-03,20:00:00,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2025.csv"), YearHeader + "3,2025-06-01,20:00:00,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(file("weeks/2027/2.csv"), ItemsHeader + "Healthy Food,Apples,,Y,,,Y,,\r\nExercises,Walking,Y,,,,,,\r\n");
    auto session = start();
    QList<int> numbers;
    for (const ArchivedWeek &week : session->archive()->weeks())
        numbers << week.number;
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
    QCOMPARE(session->archive()->undatedCount(4), 1);
    QCOMPARE(session->archive()->weekOfTotal(3, 4), 2);
}

void TestWeekSession::aDamagedYearIsToldAndKeptWhenItChanges()
{
    const QByteArray damaged = YearHeader + weekRow(1, "2026-12-06", 90) + "2,2026-12-07,20:00:00,30,done,,,,,,\r\n";
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeArchiveFile(m_dir->filePath("weeks/2026.csv"), damaged);
    {
        // Looked at, it is told and left as it is.
        auto session = start();
        QCOMPARE(session->archive()->count(), 1);
        session->close();
        session->leaveWord({});
        QCOMPARE(file("weeks/2026.csv"), damaged);
        const QByteArray note = file(FolderNote::FileName);
        QVERIFY2(note.contains("weeks/2026.csv is damaged: line 3 left out: the status \"done\""), note.constData());
        QVERIFY(QFile::remove(m_dir->filePath(FolderNote::FileName)));
    }
    auto session = start();
    calculateIn(*session);
    session->close();
    session->leaveWord({});
    QCOMPARE(file("weeks/2026.csv"),
             YearHeader + weekRow(1, "2026-12-06", 90) + "2,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
    QCOMPARE(keptVersions(m_dir->path(), "weeks/2026.csv"), (QList<QPair<QByteArray, QString>>{{damaged, "rejected"}}));
}

// A week's items are read when they are shown, from its own file: what is damaged there is told,
// and the rest shown.
void TestWeekSession::aWeeksItemsAreReadWhenShownAndTheirDamageTold()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeArchiveFile(m_dir->filePath("weeks/2026.csv"), YearHeader + "1,2026-12-06,20:00:00,90,kept,30,1,0,0,50,1\r\n");
    const QByteArray items
        = ItemsHeader + "Healthy Food,Apples,Y,,,,,,\r\nExercises,Walking,,,,,,,Y\r\nHealthy Food,Pears,maybe\r\n";
    writeArchiveFile(m_dir->filePath("weeks/2026/1.csv"), items);
    auto session = start();
    WeekArchive *archive = session->archive();
    QVERIFY(archive->at(0).itemsUnread);
    QCOMPARE(archive->at(0).itemCount(), 0);
    QVERIFY(archive->readItems(10));
    QCOMPARE(archive->at(0).itemsOf(Sheet::Health), (QList<ArchivedWeek::Item>{{"Apples", 1}}));
    QCOMPARE(archive->at(0).itemsOf(Sheet::Exercise), (QList<ArchivedWeek::Item>{{"Walking", 64}}));
    session->close();
    session->leaveWord({});
    const QByteArray note = file(FolderNote::FileName);
    QVERIFY2(note.contains("weeks/2026/1.csv is damaged: line 4 left out: MON holds \"maybe\""), note.constData());
    QCOMPARE(file("weeks/2026/1.csv"), items);
}

void TestWeekSession::linksInTheArchiveAreNotFollowed_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("told");
    QTest::newRow("a year's file") << "weeks/2026.csv" << "Cannot open file weeks/2026.csv: it is not a regular file";
    QTest::newRow("the archive's folder") << "weeks" << "Cannot open file weeks: it is not a folder";
}

// A link in the archive's folder, or the folder a link, may lead anywhere: it is neither read nor
// written through, and the Calculate that needs it is told.
void TestWeekSession::linksInTheArchiveAreNotFollowed()
{
    QFETCH(QString, link);
    QFETCH(QString, told);
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("2026.csv"), YearHeader);
    if (link != "weeks")
        QVERIFY(QDir(m_dir->path()).mkpath("weeks"));
    QVERIFY(QFile::link(link == "weeks" ? elsewhere.path() : elsewhere.filePath("2026.csv"), m_dir->filePath(link)));
    QStringList reports;
    ErrorHandler::setSink([&reports](const QString &message) { reports << message; });
    const auto unsetSink = qScopeGuard([] { ErrorHandler::setSink({}); });
    auto session = start();
    calculateIn(*session);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.at(0).startsWith(told + ". "), qPrintable(reports.at(0)));
    QVERIFY(!errorOf([&] { session->close(); }).isEmpty());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"2026.csv"});
    QCOMPARE(fileBytes(elsewhere.filePath("2026.csv")), YearHeader);
}

// Names in the archive's folder are a stranger's unless they have the exact form of the program's:
// the rest is never read, renamed or removed. What a kill left beside a file goes at the next save
// of that file.
void TestWeekSession::strangersNamesInTheArchiveAreLeftAlone()
{
    const QStringList strangers{"weeks/notes.txt", "weeks/2026.csv.bak", "weeks/02026.csv", "weeks/2026/0001.csv",
                                "weeks/2026/1.csv.old", "weeks/.1.csv.vivelta-AbCdEf", "weeks/2026/.notes.vivelta-AbCdEf"};
    QVERIFY(QDir(m_dir->path()).mkpath("weeks/2026"));
    for (const QString &name : strangers)
        writeFile(m_dir->filePath(name), "someone's");
    writeArchiveFile(m_dir->filePath("weeks/.2026.csv.vivelta-AbCdEf"), "left by a kill");
    writeArchiveFile(m_dir->filePath("weeks/2026/.1.csv.vivelta-AbCdEf"), "left by a kill");
    auto session = start();
    calculateIn(*session);
    QCOMPARE(session->archive()->count(), 1);
    session->close();
    for (const QString &name : strangers)
        QCOMPARE(file(name), QByteArray("someone's"));
    QVERIFY(!QFile::exists(m_dir->filePath("weeks/.2026.csv.vivelta-AbCdEf")));
    QVERIFY(!QFile::exists(m_dir->filePath("weeks/2026/.1.csv.vivelta-AbCdEf")));
    QCOMPARE(file("weeks/2026.csv"), YearHeader + "1,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n");
}

void TestWeekSession::aKilledSaveLeavesAllOldOrAllNew_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("weeks.csv moving into the years") << true;
    QTest::newRow("a week into its year") << false;
}

// A session killed at random moments of its save, which changes cfig.vtz and the archive's files
// (and removes weeks.csv when it moves): the next start finds them all as they were or all new.
void TestWeekSession::aKilledSaveLeavesAllOldOrAllNew()
{
    QFETCH(bool, single);
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    if (single)
        writeFile(m_dir->filePath("weeks.csv"), Header + "1,2026-12-06,20:00:00,90,kept,Healthy Food,Apples,Y,,,,,,\r\n");
    else
        writeArchiveFile(m_dir->filePath("weeks/2026.csv"), YearHeader + weekRow(1, "2026-12-06", 90));
    QTemporaryDir copies;
    const QString original = copies.filePath("original");
    QVERIFY(QDir().rename(m_dir->path(), original));
    const auto restore = qScopeGuard([&] { QDir(m_dir->path()).removeRecursively(); });
    const auto copyOf = [](const QString &from, const QString &to) {
        QVERIFY(QProcess::execute("cp", {"-a", from, to}) == 0);
    };
    const auto runChild = [this] {
        const pid_t child = ::fork();
        if (child == 0) {
            auto session = start();
            calculateIn(*session);
            session->close();
            ::_exit(0);
        }
        return child;
    };
    // How long a whole run takes here, so that the kills fall all over it.
    copyOf(original, m_dir->path());
    QElapsedTimer whole;
    whole.start();
    ::waitpid(runChild(), nullptr, 0);
    const qint64 span = std::max<qint64>(1000, whole.nsecsElapsed() / 1000 * 3 / 2);
    QRandomGenerator random(11);
    int olds = 0;
    int news = 0;
    for (int round = 0; round < 40; ++round) {
        QDir(m_dir->path()).removeRecursively();
        copyOf(original, m_dir->path());
        const pid_t child = runChild();
        QVERIFY(child >= 0);
        ::usleep(useconds_t(random.bounded(span)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        WeekSession next(m_dir->path());
        QCOMPARE(next.finishCutShortSave(), QString());
        const bool isNew = file("cfig.vtz") == "000090\r\n000110\r\n";
        const QString where = QStringLiteral("round %1").arg(round);
        if (isNew) {
            ++news;
            QVERIFY2(file("weeks/2026.csv").endsWith("2,2026-12-13,19:30:05,110,kept,60,2,0,0,50,1\r\n"), qPrintable(where));
            QVERIFY2(QFile::exists(m_dir->filePath("weeks/2026/2.csv")), qPrintable(where));
            QVERIFY2(!QFile::exists(m_dir->filePath("weeks.csv")), qPrintable(where));
        } else {
            ++olds;
            QVERIFY2(file("cfig.vtz") == "000090\r\n", qPrintable(where));
            QVERIFY2(!QFile::exists(m_dir->filePath("weeks/2026/2.csv")), qPrintable(where));
            QVERIFY2(QFile::exists(m_dir->filePath(single ? "weeks.csv" : "weeks/2026.csv")), qPrintable(where));
            if (single)
                QVERIFY2(!QFile::exists(m_dir->filePath("weeks/2026.csv")), qPrintable(where));
            else
                QCOMPARE(file("weeks/2026.csv"), YearHeader + weekRow(1, "2026-12-06", 90));
        }
    }
    qInfo("%d rounds all old, %d all new", olds, news);
    QVERIFY(olds > 0 && news > 0);
}

// A year's file kept in the history is put back with the files of its save.
void TestWeekSession::aKeptYearIsPutBack()
{
    for (int week = 0; week < 2; ++week) {
        at(QDateTime(QDate(2026, 12, 6 + 7 * week), QTime(20, 0)));
        auto session = start();
        calculateIn(*session);
        session->close();
    }
    const QByteArray first = YearHeader + "1,2026-12-06,20:00:00,110,kept,60,2,0,0,50,1\r\n";
    QCOMPARE(keptVersions(m_dir->path(), "weeks/2026.csv"), (QList<QPair<QByteArray, QString>>{{first, ""}}));
    const int folder = ::open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const VersionHistory::Stamp stamp = VersionHistory(folder).stamps().constLast();
    QStringList kept;
    for (const VersionHistory::Version &version : stamp.versions)
        kept << version.file;
    QVERIFY2(kept.contains("weeks/2026.csv") && kept.contains("cfig.vtz"), qPrintable(kept.join(u' ')));
    VersionHistory(folder).restore(stamp.name, Clock::now());
    ::close(folder);
    QCOMPARE(file("weeks/2026.csv"), first);
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000110\r\n"));
}

QTEST_MAIN(TestWeekSession)
#include "tst_WeekSession.moc"
