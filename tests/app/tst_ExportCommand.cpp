#include "app/ExportCommand.h"
#include "common/FileHelpers.h"
#include "common/PlantedJournal.h"
#include "storage/FileOps.h"
#include "storage/FolderLock.h"
#include "storage/SaveJournal.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ExportLayout)

namespace {

const QByteArray Header = "week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";

// Two weeks calculated, after two totals from before the archive.
const QByteArray Weeks = Header
    + "1,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
      "1,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,Y\r\n"
      "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";
const QByteArray Totals = "000450\r\n000120\r\n000090\r\n";

const QByteArray Exported = Header
    + "1,,,450,kept,,,,,,,,,\r\n"
      "2,,,120,kept,,,,,,,,,\r\n"
      "3,2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n"
      "3,2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,Y\r\n"
      "4,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n";

// The same folder after the save of one more week's Calculate.
const QByteArray WeeksAfter = Weeks + "3,2026-12-27,10:00:00,50,kept,Exercises,Running,,,,,,,Y\r\n";
const QByteArray TotalsAfter = Totals + "000050\r\n";
const QByteArray ExportedAfter = Exported + "5,2026-12-27,10:00:00,50,kept,Exercises,Running,,,,,,,Y\r\n";

// The same weeks as the archive keeps them now: a file a year and one a week.
const QByteArray YearHeader = "week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,"
                              "Indulgences marks,Exercises points,Exercises marks\r\n";
const QByteArray ItemsHeader = "sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
const QByteArray Year = YearHeader
    + "1,2026-12-13,19:30:05,90,kept,30,1,0,0,100,2\r\n"
      "2,2026-12-20,18:02:41,-20,not kept,0,0,0,0,0,0\r\n";
const QByteArray WeekOne = ItemsHeader + "Healthy Food,Apples,,Y,,,,,\r\nExercises,Walking,Y,,,,,,Y\r\n";
const QByteArray YearAfter = Year + "3,2026-12-27,10:00:00,50,kept,0,0,0,0,50,1\r\n";
const QByteArray WeekThree = ItemsHeader + "Exercises,Running,,,,,,,Y\r\n";
const QByteArray ExportedWeekly = YearHeader
    + "1,,,450,kept,,,,,,\r\n"
      "2,,,120,kept,,,,,,\r\n"
      "3,2026-12-13,19:30:05,90,kept,30,1,0,0,100,2\r\n"
      "4,2026-12-20,18:02:41,-20,not kept,0,0,0,0,0,0\r\n";

void writeYears(const QString &folder, const QByteArray &year = Year)
{
    QVERIFY(QDir(folder).mkpath("weeks/2026"));
    writeFile(folder + "/weeks/2026.csv", year);
    writeFile(folder + "/weeks/2026/1.csv", WeekOne);
    QFile::remove(folder + "/weeks.csv");
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// What an export must leave as it found: every entry of the folder with its bytes, mode and time.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(info.fileName())
                       .arg(info.lastModified().toMSecsSinceEpoch())
                       .arg(int(info.permissions()))
                       .arg(QString::fromLatin1(fileBytes(info.filePath()).toHex()));
    }
    return entries;
}

struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Run exportTo(const QString &folder, const QString &target, ExportLayout layout = ExportLayout::Items)
{
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    Run run;
    run.code = ExportCommand::run(folder, target, out.get(), err.get(), layout);
    run.out = contentOf(out.get());
    run.err = contentOf(err.get());
    return run;
}

// Runs the export in a child process whose files may hold 100 bytes at most, so that its write
// stops midway: with an error, or killed by SIGXFSZ. Its wait status.
int exportUnderFileSizeLimit(const QString &folder, const QString &target, bool killed)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!killed)
            std::signal(SIGXFSZ, SIG_IGN);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const File err(std::tmpfile(), std::fclose);
        _exit(ExportCommand::run(folder, target, stdout, err.get()));
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

// The save of the folder's next week, as the program makes it: the new files under their
// temporary names, then one commit.
const QList<SaveJournal::Rename> NextSave{{".cfig.vtz.vivelta-Next01", "cfig.vtz"},
                                          {".weeks.csv.vivelta-Next02", "weeks.csv"}};

void writeNextSave(const QString &folder, const QByteArray &totals, const QByteArray &weeks)
{
    writeFile(folder + u'/' + NextSave[0].temporary, totals);
    writeFile(folder + u'/' + NextSave[1].temporary, weeks);
}

// Runs step in a child process as user 65534, which the test ends; its pid.
pid_t startAsAnotherUser(const std::function<void()> &step)
{
    const pid_t child = fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        step();
        ::_exit(0);
    }
    return child;
}

void end(pid_t child)
{
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace

class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void exportsUndatedTotalsThenWeeks_data();
    void exportsUndatedTotalsThenWeeks();
    void writesToStandardOutput();
    void damagedArchiveExportsWhatIsSound();
    void totalsShortenedOutsideMarkTheirWeeks();
    void readsOnlyAndTakesNoLock();
    void replacesAFileKeepingItsMode();
    void writesThroughALink();
    void refusesTheDataFiles_data();
    void refusesTheDataFiles();
    void unwritableTargetFails_data();
    void unwritableTargetFails();
    void fileSizeLimitLeavesTheOldFile();
    void unreadableDataFails_data();
    void unreadableDataFails();
    void refusesTheHistory_data();
    void refusesTheHistory();
    void followsOnlyLinksASharedFolderTrusts_data();
    void followsOnlyLinksASharedFolderTrusts();
    void linkFlippedByAnotherUserNeverReachesTheData();
    void removedFolderFails_data();
    void removedFolderFails();
    void killedExportLeavesOnlyATemporaryTheNextRemoves();
    void exportAtEveryKillPointReadsOneSave_data();
    void exportAtEveryKillPointReadsOneSave();
    void exportDuringSavesReadsOneSave();
    void exportsTheYearsAsTheSingleFile_data();
    void exportsTheYearsAsTheSingleFile();
    void damagedYearsExportWhatIsSound();
    void refusesTheArchivesFolder();

private:
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

void TestExportCommand::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    writeFile(m_data->filePath("weeks.csv"), Weeks);
    writeFile(m_data->filePath("cfig.vtz"), Totals);
    writeFile(m_data->filePath("tot.cfg"), "660");
}

void TestExportCommand::exportsUndatedTotalsThenWeeks_data()
{
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QByteArray>("exported");
    QTest::newRow("both") << QStringList{} << Exported;
    QTest::newRow("no archive yet") << QStringList{"weeks.csv"}
                                    << Header + "1,,,450,kept,,,,,,,,,\r\n2,,,120,kept,,,,,,,,,\r\n3,,,90,kept,,,,,,,,,\r\n";
    QTest::newRow("nothing at all") << QStringList{"weeks.csv", "cfig.vtz"} << Header;
}

void TestExportCommand::exportsUndatedTotalsThenWeeks()
{
    QFETCH(QStringList, remove);
    QFETCH(QByteArray, exported);
    for (const QString &name : remove)
        QVERIFY(QFile::remove(m_data->filePath(name)));
    const QString target = m_elsewhere->filePath("my weeks.csv");
    const Run run = exportTo(m_data->path(), target);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.code, 0);
    QCOMPARE(fileBytes(target), exported);
    // Nothing but the file: no temporary left beside it.
    QCOMPARE(QDir(m_elsewhere->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"my weeks.csv"});
}

void TestExportCommand::writesToStandardOutput()
{
    const Run run = exportTo(m_data->path(), "-");
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, Exported);
    QCOMPARE(run.err, QByteArray());
    const File full(std::fopen("/dev/full", "w"), std::fclose);
    if (!full)
        QSKIP("no /dev/full here");
    const File err(std::tmpfile(), std::fclose);
    QCOMPARE(ExportCommand::run(m_data->path(), "-", full.get(), err.get()), 1);
    QVERIFY(contentOf(err.get()).startsWith("vivelta: cannot write to standard output: "));
}

void TestExportCommand::damagedArchiveExportsWhatIsSound()
{
    QByteArray damaged = Weeks;
    damaged.insert(Header.size(), "1,2026-12-13,19:30:05,90,kept,Healthy Food,\"Pears,Y,,,,,,\r\n");
    writeFile(m_data->filePath("weeks.csv"), damaged);
    const Run run = exportTo(m_data->path(), "-");
    QCOMPARE(run.code, ExportCommand::ExportedDamaged);
    QCOMPARE(run.out, Exported);
    QCOMPARE(run.err, QByteArray("vivelta: weeks.csv is damaged: line 2 left out: a quote is left open.\n"
                                 "vivelta: the rest was exported.\n"));
}

// A total taken out of cfig.vtz by hand: its week is exported as removed, as the program sees it.
void TestExportCommand::totalsShortenedOutsideMarkTheirWeeks()
{
    writeFile(m_data->filePath("cfig.vtz"), "");
    const Run run = exportTo(m_data->path(), "-");
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, Header
                          + "1,2026-12-13,19:30:05,90,removed,Healthy Food,Apples,,Y,,,,,\r\n"
                            "1,2026-12-13,19:30:05,90,removed,Exercises,Walking,Y,,,,,,Y\r\n"
                            "2,2026-12-20,18:02:41,-20,not kept,,,,,,,,,\r\n");
    QCOMPARE(fileBytes(m_data->filePath("weeks.csv")), Weeks);
}

// It works while the program holds the folder, and leaves every file as it was.
void TestExportCommand::readsOnlyAndTakesNoLock()
{
    FolderLock lock(m_data->path());
    QVERIFY(lock.tryLock());
    const QStringList before = snapshot(m_data->path());
    QCOMPARE(exportTo(m_data->path(), m_elsewhere->filePath("out.csv")).code, 0);
    QCOMPARE(exportTo(m_data->path(), "-").code, 0);
    QCOMPARE(snapshot(m_data->path()), before);
    // A new file in the data folder under a name of the user's is fine.
    QCOMPARE(exportTo(m_data->path(), m_data->filePath("export.csv")).code, 0);
    QCOMPARE(fileBytes(m_data->filePath("export.csv")), Exported);
}

void TestExportCommand::replacesAFileKeepingItsMode()
{
    const QString target = m_elsewhere->filePath("out.csv");
    writeFile(target, "old");
    QVERIFY(::chmod(native(target).constData(), 0640) == 0);
    QCOMPARE(exportTo(m_data->path(), target).code, 0);
    QCOMPARE(fileBytes(target), Exported);
    struct stat info = {};
    QVERIFY(::stat(native(target).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestExportCommand::writesThroughALink()
{
    const QString file = m_elsewhere->filePath("real.csv");
    writeFile(file, "old");
    QVERIFY(QFile::link(file, m_elsewhere->filePath("link.csv")));
    QCOMPARE(exportTo(m_data->path(), m_elsewhere->filePath("link.csv")).code, 0);
    QCOMPARE(fileBytes(file), Exported);
    QCOMPARE(QFileInfo(m_elsewhere->filePath("link.csv")).symLinkTarget(), file);
}

void TestExportCommand::refusesTheDataFiles_data()
{
    QTest::addColumn<QString>("target"); // in the data folder, or "elsewhere/" for the other folder
    QTest::addColumn<QString>("link");   // what elsewhere/ target is made: "soft" or "hard" to cfig.vtz
    QTest::newRow("the archive") << "weeks.csv" << "";
    QTest::newRow("the totals") << "cfig.vtz" << "";
    QTest::newRow("another letter case") << "CFIG.VTZ" << "";
    QTest::newRow("a data file not there yet") << "Hfood.txt" << "";
    QTest::newRow("the note") << ".vivelta-note" << "";
    QTest::newRow("through a relative path") << "../" + QString() << "";
    QTest::newRow("a link to one") << "elsewhere/link" << "soft";
    QTest::newRow("a second name of one") << "elsewhere/link" << "hard";
}

void TestExportCommand::refusesTheDataFiles()
{
    QFETCH(QString, target);
    QFETCH(QString, link);
    QString path = target.startsWith("elsewhere/") ? m_elsewhere->filePath(target.mid(10)) : m_data->filePath(target);
    if (target == "../")
        path = m_data->path() + "/../" + QFileInfo(m_data->path()).fileName() + "/tot.cfg";
    if (link == "soft")
        QVERIFY(QFile::link(m_data->filePath("cfig.vtz"), path));
    if (link == "hard")
        QVERIFY(::link(native(m_data->filePath("cfig.vtz")).constData(), native(path).constData()) == 0);
    const QStringList before = snapshot(m_data->path());
    const Run run = exportTo(m_data->path(), path);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, "vivelta: " + native(path) + " is one of Vivelta's data files; export to another file\n");
    QCOMPARE(snapshot(m_data->path()), before);
}

void TestExportCommand::unwritableTargetFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("a folder") << "elsewhere" << QByteArray(" is a folder\n");
    QTest::newRow("a device") << "/dev/full" << QByteArray(" is not a regular file\n");
    QTest::newRow("a missing folder") << "elsewhere/none/out.csv" << QByteArray(": No such file or directory\n");
    // As the data files are: a file the user made read-only is not his to replace.
    QTest::newRow("a read-only file") << "elsewhere/read-only.csv" << QByteArray(": it is read-only\n");
}

void TestExportCommand::unwritableTargetFails()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, said);
    if (target.startsWith("elsewhere"))
        target = m_elsewhere->path() + target.mid(9);
    if (target.endsWith("read-only.csv")) {
        writeFile(target, "old");
        QVERIFY(::chmod(native(target).constData(), 0444) == 0);
    }
    const Run run = exportTo(m_data->path(), target);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith("vivelta: ") && run.err.endsWith(said), run.err.constData());
}

// A file-size limit stops the write midway: the old file stays whole and no temporary is left.
void TestExportCommand::fileSizeLimitLeavesTheOldFile()
{
    const QString target = m_elsewhere->filePath("out.csv");
    writeFile(target, "old");
    const int status = exportUnderFileSizeLimit(m_data->path(), target, false);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    QCOMPARE(fileBytes(target), QByteArray("old"));
    QCOMPARE(QDir(m_elsewhere->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"out.csv"});
}

void TestExportCommand::unreadableDataFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("archive is a FIFO") << "weeks.csv" << "fifo" << QByteArray("vivelta: Cannot open file weeks.csv\n");
    QTest::newRow("archive is a folder") << "weeks.csv" << "folder" << QByteArray("vivelta: Cannot open file weeks.csv\n");
    QTest::newRow("archive too large") << "weeks.csv" << "large"
                                       << QByteArray("vivelta: weeks.csv is larger than 64 MiB and was not read\n");
    QTest::newRow("totals are a FIFO") << "cfig.vtz" << "fifo" << QByteArray("vivelta: Cannot open file cfig.vtz\n");
    QTest::newRow("totals too large") << "cfig.vtz" << "large" << QByteArray("vivelta: Cannot open file cfig.vtz\n");
    QTest::newRow("no folder") << "" << "" << QByteArray("vivelta: Cannot open folder ");
}

void TestExportCommand::unreadableDataFails()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, said);
    const QString path = m_data->filePath(name);
    QString folder = m_data->path();
    if (kind.isEmpty()) {
        folder = m_data->filePath("none");
    } else {
        QVERIFY(QFile::remove(path));
        if (kind == "fifo")
            QVERIFY(::mkfifo(native(path).constData(), 0600) == 0);
        if (kind == "folder")
            QVERIFY(QDir(m_data->path()).mkdir(name));
        if (kind == "large") {
            writeFile(path, "");
            QVERIFY(::truncate(native(path).constData(), 64 * 1024 * 1024 + 1) == 0);
        }
    }
    const QString target = m_elsewhere->filePath("out.csv");
    const Run run = exportTo(folder, target);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith(said), run.err.constData());
    QVERIFY(!QFile::exists(target));
}

void TestExportCommand::refusesTheHistory_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("said");
    const QByteArray kept = " is in the history of Vivelta's data; export to another file\n";
    QTest::newRow("a kept version") << "history/000001-2026-12-13T19-30-05/cfig.vtz" << kept;
    QTest::newRow("a new name in a stamp") << "history/000001-2026-12-13T19-30-05/mine.csv" << kept;
    QTest::newRow("through a link to the stamp") << "elsewhere/stamp/cfig.vtz" << kept;
    QTest::newRow("the history itself") << "history" << QByteArray(" is a folder\n");
}

// The kept versions are what a restore puts back: an export must never stand in for one.
void TestExportCommand::refusesTheHistory()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, said);
    const QString stamp = m_data->filePath("history/000001-2026-12-13T19-30-05");
    QVERIFY(QDir().mkpath(stamp));
    writeFile(stamp + "/cfig.vtz", "000450\r\n");
    QVERIFY(QFile::link(stamp, m_elsewhere->filePath("stamp")));
    const QString path = target.startsWith("elsewhere/") ? m_elsewhere->filePath(target.mid(10)) : m_data->filePath(target);
    const QStringList before = snapshot(stamp);
    const Run run = exportTo(m_data->path(), path);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, "vivelta: " + native(path) + said);
    QCOMPARE(snapshot(stamp), before);
}

void TestExportCommand::followsOnlyLinksASharedFolderTrusts_data()
{
    QTest::addColumn<mode_t>("mode");      // of the folder the link is in
    QTest::addColumn<uid_t>("folderOwner");
    QTest::addColumn<uid_t>("linkOwner");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's, in a sticky folder anyone may write") << mode_t(01777) << uid_t(0) << uid_t(65534) << false;
    QTest::newRow("the caller's own, in a sticky folder") << mode_t(01777) << uid_t(0) << uid_t(0) << true;
    QTest::newRow("the sticky folder owner's") << mode_t(01777) << uid_t(65534) << uid_t(65534) << true;
    QTest::newRow("another user's, in a sticky folder of the group") << mode_t(01775) << uid_t(0) << uid_t(65534) << true;
    QTest::newRow("another user's, in a folder without the sticky bit") << mode_t(0777) << uid_t(0) << uid_t(65534) << true;
}

// As fs.protected_symlinks has the kernel do for a program that opens the link: in a folder where
// anyone may make links and none may remove another's, a link is followed only when the caller or
// the folder's owner made it. The export follows links itself (it replaces the file they lead to),
// so it keeps that rule whether the kernel's is on or not.
void TestExportCommand::followsOnlyLinksASharedFolderTrusts()
{
    QFETCH(mode_t, mode);
    QFETCH(uid_t, folderOwner);
    QFETCH(uid_t, linkOwner);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("needs root to plant another user's link");
    const QString shared = m_elsewhere->filePath("shared");
    const QString outside = m_elsewhere->filePath("outside.csv");
    const QString link = shared + "/out.csv";
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(native(shared).constData(), mode) == 0);
    QVERIFY(::chown(native(shared).constData(), folderOwner, folderOwner) == 0);
    writeFile(outside, "old");
    QVERIFY(QFile::link(outside, link));
    QVERIFY(::lchown(native(link).constData(), linkOwner, linkOwner) == 0);
    const Run run = exportTo(m_data->path(), link);
    QCOMPARE(QFileInfo(link).symLinkTarget(), outside);
    if (followed) {
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.code, 0);
        QCOMPARE(fileBytes(outside), Exported);
    } else {
        QCOMPARE(run.err, "vivelta: " + native(link)
                     + " is a link another user made in a folder open to all; it is not followed\n");
        QCOMPARE(run.code, 1);
        QCOMPARE(fileBytes(outside), QByteArray("old"));
    }
}

// Another user flips a link in a folder both may write between a file of his and the user's
// totals, as fast as he can, while the user exports to the link again and again.
void TestExportCommand::linkFlippedByAnotherUserNeverReachesTheData()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    const QString shared = m_elsewhere->filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chmod(native(m_elsewhere->path()).constData(), 0755) == 0);
    QVERIFY(::chmod(native(shared).constData(), 0777) == 0);
    const QByteArray totals = native(m_data->filePath("cfig.vtz"));
    const QByteArray link = native(shared + "/out.csv");
    const QByteArray his = native(shared + "/his.csv");
    const QByteArray flip = native(shared + "/.flip");
    const pid_t flipper = startAsAnotherUser([&] {
        ::close(::open(his.constData(), O_WRONLY | O_CREAT, 0644));
        for (;;) {
            for (const QByteArray &to : {totals, his}) {
                if (::symlink(to.constData(), flip.constData()) == 0)
                    ::rename(flip.constData(), link.constData());
            }
        }
    });
    const auto ended = qScopeGuard([&] { end(flipper); });
    QTRY_VERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
    struct stat before = {};
    QVERIFY(::stat(totals.constData(), &before) == 0);
    int written = 0;
    int refused = 0;
    for (int run = 0; run < 1500; ++run) {
        const Run done = exportTo(m_data->path(), QFile::decodeName(link));
        QVERIFY2(done.code == 0 || done.code == 1, done.err.constData());
        (done.code == 0 ? written : refused) += 1;
    }
    struct stat after = {};
    QVERIFY(::stat(totals.constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(fileBytes(m_data->filePath("cfig.vtz")), Totals);
    QVERIFY(!QFile::exists(m_data->filePath("history")));
    // Both ends of the flip were met: the race was run.
    QVERIFY(written > 0);
    QVERIFY(refused > 0);
}

void TestExportCommand::removedFolderFails_data()
{
    QTest::addColumn<bool>("dataFolderRemoved"); // else the folder the command runs in, FILE's
    QTest::newRow("the folder a relative FILE is in") << false;
    QTest::newRow("the data folder") << true;
}

// The folder the command was typed in was removed meanwhile: FILE has nowhere to go, and a data
// folder that is gone has no weeks to give.
void TestExportCommand::removedFolderFails()
{
    QFETCH(bool, dataFolderRemoved);
    const QString name = QStringLiteral("vivelta-export-of-a-removed-folder.csv");
    const QString gone = m_elsewhere->filePath("gone");
    const QString errFile = m_elsewhere->filePath("err.txt");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (!QDir().mkdir(gone) || ::chdir(native(gone).constData()) != 0 || ::rmdir(native(gone).constData()) != 0)
            ::_exit(100);
        const File err(std::fopen(native(errFile).constData(), "w"), std::fclose);
        const int code = dataFolderRemoved ? ExportCommand::run(".", m_elsewhere->filePath(name), stdout, err.get())
                                           : ExportCommand::run(m_data->path(), name, stdout, err.get());
        std::fflush(err.get());
        ::_exit(code);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    const auto cleaned = qScopeGuard([&] { QFile::remove("/" + name); });
    QVERIFY(!QFile::exists("/" + name));
    QVERIFY(!QFile::exists(m_elsewhere->filePath(name)));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    const QByteArray said = fileBytes(errFile);
    QCOMPARE(said, dataFolderRemoved ? QByteArray("vivelta: Cannot open folder .: it no longer exists\n")
                                     : "vivelta: Cannot write " + native(name) + ": its folder no longer exists\n");
}

// A kill in the middle of the write leaves the old file whole and a temporary of the program's own
// form beside it, which the next export of that file removes.
void TestExportCommand::killedExportLeavesOnlyATemporaryTheNextRemoves()
{
    const QString target = m_elsewhere->filePath("out.csv");
    writeFile(target, "old");
    const int status = exportUnderFileSizeLimit(m_data->path(), target, true);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGXFSZ);
    QCOMPARE(fileBytes(target), QByteArray("old"));
    const QStringList left = QDir(m_elsewhere->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 2);
    QVERIFY2(FileOps::isTemporaryOf(left.at(0), "out.csv"), qPrintable(left.at(0)));

    QCOMPARE(exportTo(m_data->path(), target).code, 0);
    QCOMPARE(fileBytes(target), Exported);
    QCOMPARE(QDir(m_elsewhere->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"out.csv"});
}

void TestExportCommand::exportAtEveryKillPointReadsOneSave_data()
{
    QTest::addColumn<bool>("years"); // the archive in its years' files, or weeks.csv
    QTest::addColumn<bool>("lost"); // the new archive is lost after the kill, so the save is undone
    QTest::newRow("weeks.csv, the save finishes") << false << false;
    QTest::newRow("weeks.csv, the save is undone") << false << true;
    QTest::newRow("the years, the save finishes") << true << false;
    QTest::newRow("the years, the save is undone") << true << true;
}

// A save killed at each of its steps leaves the journal for the next start: the export, which
// writes nothing there, reads the weeks as that start will leave them, never the totals of one
// save beside the archive of the other.
void TestExportCommand::exportAtEveryKillPointReadsOneSave()
{
    QFETCH(bool, years);
    QFETCH(bool, lost);
    // In the years, the save replaces the year's file and makes the new week's beside cfig.vtz.
    const QList<SaveJournal::Rename> save = years
        ? QList<SaveJournal::Rename>{{".cfig.vtz.vivelta-Next01", "cfig.vtz"},
                                     {"weeks/.2026.csv.vivelta-Next02", "weeks/2026.csv"},
                                     {"weeks/2026/.3.csv.vivelta-Next03", "weeks/2026/3.csv"}}
        : NextSave;
    QList<QByteArray> exported;
    for (int killAt = 1;; ++killAt) {
        QTemporaryDir dir;
        writeFile(dir.filePath("cfig.vtz"), Totals);
        if (years) {
            writeYears(dir.path());
            writeFile(dir.filePath(save[0].temporary), TotalsAfter);
            writeFile(dir.filePath(save[1].temporary), YearAfter);
            writeFile(dir.filePath(save[2].temporary), WeekThree);
        } else {
            writeFile(dir.filePath("weeks.csv"), Weeks);
            writeNextSave(dir.path(), TotalsAfter, WeeksAfter);
        }
        const int code = runKilledAt(dir.path(), killAt, [&save](SaveJournal &journal) { journal.commit(save); });
        QVERIFY(code == Killed || code == 0);
        if (lost)
            QFile::remove(dir.filePath(save[1].temporary));
        const QStringList before = snapshot(dir.path());
        const Run run = exportTo(dir.path(), "-");
        const QString where = QStringLiteral("killed at step %1").arg(killAt);
        QVERIFY2(run.code == 0, qPrintable(where + ": " + run.err));
        QVERIFY2(run.out == Exported || run.out == ExportedAfter, qPrintable(where + ":\n" + run.out));
        QVERIFY2(snapshot(dir.path()) == before, qPrintable(where));
        const int folder = ::open(native(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        SaveJournal(folder).recover();
        ::close(folder);
        QVERIFY2(exportTo(dir.path(), "-").out == run.out, qPrintable(where));
        exported.append(run.out);
        if (code == 0)
            break;
    }
    // Killed before the journal was in place, the save never happened; once every file was
    // renamed, it is finished whatever was lost.
    QVERIFY(exported.contains(Exported));
    QVERIFY(exported.contains(ExportedAfter));
}

// Another program saves the folder again and again while it is exported: each export gives the
// weeks of one save.
void TestExportCommand::exportDuringSavesReadsOneSave()
{
    const QString folder = m_data->path();
    const pid_t saver = fork();
    QVERIFY(saver >= 0);
    if (saver == 0) {
        const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (bool after = true;; after = !after) {
            writeNextSave(folder, after ? TotalsAfter : Totals, after ? WeeksAfter : Weeks);
            try {
                SaveJournal(fd).commit(NextSave);
            } catch (const AppError &) {
                ::_exit(1);
            }
        }
    }
    const auto ended = qScopeGuard([&] { end(saver); });
    QSet<QByteArray> seen;
    for (int run = 0; run < 400; ++run) {
        const Run done = exportTo(folder, "-");
        QVERIFY2(done.code == 0, done.err.constData());
        QVERIFY2(done.out == Exported || done.out == ExportedAfter, done.out.constData());
        seen.insert(done.out);
    }
    QCOMPARE(seen.size(), 2);
}

void TestExportCommand::exportsTheYearsAsTheSingleFile_data()
{
    QTest::addColumn<ExportLayout>("layout");
    QTest::addColumn<bool>("years");
    QTest::addColumn<QByteArray>("exported");
    QTest::newRow("the years, a line an item") << ExportLayout::Items << true << Exported;
    QTest::newRow("the years, a row a week") << ExportLayout::Weekly << true << ExportedWeekly;
    // Without an item, a score below zero says the week had marks that were not kept: not known.
    QTest::newRow("weeks.csv, a row a week")
        << ExportLayout::Weekly << false
        << ExportedWeekly.chopped(ExportedWeekly.size() - ExportedWeekly.lastIndexOf("4,")) + "4,2026-12-20,18:02:41,-20,not kept,,,,,,\r\n";
}

// The archive exports the same whether it is kept in its years or in the single file of earlier
// versions; one row a week, as a spreadsheet charts it, reads no week's items.
void TestExportCommand::exportsTheYearsAsTheSingleFile()
{
    QFETCH(ExportLayout, layout);
    QFETCH(bool, years);
    QFETCH(QByteArray, exported);
    if (years)
        writeYears(m_data->path());
    const Run run = exportTo(m_data->path(), "-", layout);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, exported);
    if (years && layout == ExportLayout::Weekly) {
        // The items are not looked at: a week's file that cannot be read is nothing to it.
        QVERIFY(QFile::remove(m_data->filePath("weeks/2026/1.csv")));
        QVERIFY(QDir(m_data->path()).mkpath("weeks/2026/1.csv"));
        QCOMPARE(exportTo(m_data->path(), "-", layout).out, exported);
    }
}

void TestExportCommand::damagedYearsExportWhatIsSound()
{
    writeYears(m_data->path(), Year + "3,2026-12-27,10:00:00,50,done,0,0,0,0,50,1\r\n");
    writeFile(m_data->filePath("weeks/2026/1.csv"), WeekOne + "Exercises,Rowing,x\r\n");
    const Run run = exportTo(m_data->path(), "-");
    QCOMPARE(run.code, ExportCommand::ExportedDamaged);
    QCOMPARE(run.out, Exported);
    QCOMPARE(run.err, QByteArray("vivelta: weeks/2026.csv is damaged: line 4 left out: the status \"done\" is not kept, "
                                 "not kept or removed.\n"
                                 "vivelta: weeks/2026/1.csv is damaged: line 4 left out: MON holds \"x\", not Y or nothing.\n"
                                 "vivelta: the rest was exported.\n"));
    // A week whose items file is gone is exported without its items, and told.
    QVERIFY(QFile::remove(m_data->filePath("weeks/2026/1.csv")));
    writeFile(m_data->filePath("weeks/2026.csv"), Year);
    const Run missing = exportTo(m_data->path(), "-");
    QCOMPARE(missing.code, ExportCommand::ExportedDamaged);
    QVERIFY2(missing.err.startsWith("vivelta: The items of week 1 are missing: weeks/2026/1.csv is not there.\n"),
             missing.err.constData());
}

void TestExportCommand::refusesTheArchivesFolder()
{
    writeYears(m_data->path());
    const QStringList before = snapshot(m_data->filePath("weeks"));
    for (const QString &target : {QStringLiteral("weeks/2026.csv"), QStringLiteral("weeks/2026/new.csv")}) {
        const QString path = m_data->filePath(target);
        const Run run = exportTo(m_data->path(), path);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, (QStringLiteral("vivelta: %1 is in Vivelta's week archive; export to another file\n").arg(path)).toUtf8());
    }
    QCOMPARE(snapshot(m_data->filePath("weeks")), before);
    QCOMPARE(fileBytes(m_data->filePath("weeks/2026.csv")), Year);
}

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_ExportCommand.moc"
