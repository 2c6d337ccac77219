// The session's week archive: each Calculate kept in weeks.csv with the eight files, in step with
// the weekly totals, read only when something needs it, and a damaged one told once and kept.

#include "app/WeekSession.h"
#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "model/Clock.h"
#include "model/WeekArchive.h"
#include "storage/FolderNote.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Sheet = WeekBook::Sheet;

Q_DECLARE_METATYPE(WeekBook::Calculation)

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
    void damagedArchiveToldOnceAndKept();
    void unreadTotalsLeaveTheArchiveAlone();
    void exportGivesTheWeeksShownNeverOverTheData();

private:
    std::unique_ptr<WeekSession> start();
    QByteArray file(const QString &name) const { return fileBytes(m_dir->filePath(name)); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const QByteArray Header = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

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
    QCOMPARE(file("weeks.csv"),
             Header
                 + "1,2026-12-13,19:30:05,110,kept,Healthy Food,Apples,,Y,,,Y,,\r\n"
                   "1,2026-12-13,19:30:05,110,kept,Exercises,Walking,Y,,,,,,\r\n");
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n000110\r\n"));
    // A second Calculate of the week is a week of its own, as it is a total of its own.
    auto again = start();
    again->book().offerEndOfWeek();
    again->book().calculate();
    QCOMPARE(again->archive()->count(), 2);
    QCOMPARE(again->archive()->undatedCount(3), 1);
    again->close();
    QVERIFY(file("weeks.csv").contains("\r\n2,2026-12-13,19:30:05,110,kept,Exercises,Walking,Y"));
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
    QCOMPARE(file("weeks.csv"), Header);
    QCOMPARE(file("cfig.vtz"), QByteArray("000450\r\n"));
}

void TestWeekSession::deletedTotalMarksItsWeekRemoved()
{
    writeFile(m_dir->filePath("cfig.vtz"), "000450\r\n000090\r\n");
    writeFile(m_dir->filePath("weeks.csv"), Header + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n");
    auto session = start();
    // The first total is from before the archive: its removal changes no week.
    session->book().removeTotal(0);
    QCOMPARE(session->archive()->at(0).status, ArchivedWeek::Status::Kept);
    session->book().removeTotal(0);
    QCOMPARE(session->archive()->at(0).status, ArchivedWeek::Status::Removed);
    session->close();
    QCOMPARE(file("weeks.csv"), Header + "1,2026-12-06,10:00:00,90,removed,,,,,,,,,\r\n");
    QCOMPARE(file("cfig.vtz"), QByteArray());
}

void TestWeekSession::damagedArchiveToldOnceAndKept()
{
    const QByteArray damaged = Header
        + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n"
          "2,yesterday,10:00:00,30,kept,,,,,,,,,\r\n"
          "3,2026-12-12,11:00:00,-20,not kept,,,,,,,,,\r\n";
    writeFile(m_dir->filePath("cfig.vtz"), "000090\r\n");
    writeFile(m_dir->filePath("weeks.csv"), damaged);
    auto session = start();
    QCOMPARE(session->archive()->count(), 2); // the Week window asks, and gets what is sound
    session->close();
    QVERIFY(session->leaveWord({}) == false);
    // What could be read is kept, the damaged file is in the history, and the note tells of line 3.
    QCOMPARE(file("weeks.csv"),
             Header
                 + "1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n"
                   "2,2026-12-12,11:00:00,-20,not kept,,,,,,,,,\r\n");
    QCOMPARE(keptVersions(m_dir->path(), "weeks.csv"), (QList<QPair<QByteArray, QString>>{{damaged, "rejected"}}));
    const QByteArray note = file(FolderNote::FileName);
    QVERIFY2(note.contains("weeks.csv") && note.contains("line 3"), note.constData());
    // Told once: the next run finds a sound archive.
    QVERIFY(QFile::remove(m_dir->filePath(FolderNote::FileName)));
    auto next = start();
    QCOMPARE(next->archive()->count(), 2);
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

QTEST_MAIN(TestWeekSession)
#include "tst_WeekSession.moc"
