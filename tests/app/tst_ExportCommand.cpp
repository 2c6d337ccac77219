#include "app/ExportCommand.h"
#include "common/FileHelpers.h"
#include "storage/FolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

Run exportTo(const QString &folder, const QString &target)
{
    const File out(std::tmpfile(), std::fclose);
    const File err(std::tmpfile(), std::fclose);
    Run run;
    run.code = ExportCommand::run(folder, target, out.get(), err.get());
    run.out = contentOf(out.get());
    run.err = contentOf(err.get());
    return run;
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
}

void TestExportCommand::unwritableTargetFails()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, said);
    if (target.startsWith("elsewhere"))
        target = m_elsewhere->path() + target.mid(9);
    const Run run = exportTo(m_data->path(), target);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.startsWith("vivelta: ") && run.err.endsWith(said), run.err.constData());
}

// A file-size limit stops the write midway: the old file stays whole and no temporary is left.
void TestExportCommand::fileSizeLimitLeavesTheOldFile()
{
    const QString target = m_elsewhere->filePath("out.csv");
    writeFile(target, "old");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const File err(std::tmpfile(), std::fclose);
        _exit(ExportCommand::run(m_data->path(), target, stdout, err.get()));
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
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

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_ExportCommand.moc"
