#include "common/ChildProcess.h"
#include "common/FileHelpers.h"
#include "model/AppError.h"
#include "model/Clock.h"
#include "storage/DataFolder.h"
#include "storage/VersionHistory.h"
#include "storage/SaveJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A disk that cannot make a folder's entries durable: the folder syncs fail while this is set.
bool failFolderSyncs = false;
// A disk that fails to write one file: the syncs of the new files beside this name fail.
QByteArray failSyncsOf;

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info = {};
    if (failFolderSyncs && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    if (!failSyncsOf.isEmpty()) {
        char path[4096] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        if (::readlink(link.constData(), path, sizeof path - 1) > 0
            && QByteArray(path).contains("/." + failSyncsOf + ".vivelta-")) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

using ReadState = DataFolder::ReadState;
Q_DECLARE_METATYPE(DataFolder::ReadState)

Q_DECLARE_METATYPE(Planted)

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder's entries beside the history of replaced versions, which has tests of its own.
QStringList entries(const QTemporaryDir &dir)
{
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeOne(QStringLiteral("history"));
    return names;
}

using Kept = QList<QPair<QByteArray, QString>>;

Kept keptVersions(const QTemporaryDir &dir, const QString &name)
{
    return keptVersions(dir.path(), name);
}

using Files = QList<QPair<QString, QByteArray>>;

// The shutdown's saves as the main window makes them: one batch, put in place at its end, the
// first error reported.
QString saveLikeShutdown(DataFolder &folder, const Files &files)
{
    return errorOf([&] {
        folder.beginBatch();
        try {
            for (const auto &[name, bytes] : files)
                folder.saveText(name, QString::fromLatin1(bytes));
        } catch (const AppError &) {
            errorOf([&] { folder.commit(); });
            throw;
        }
        folder.commit();
    });
}

// The files as a run found them, each read by the folder given.
void writeAndRead(const QString &path, DataFolder &folder, const Files &files)
{
    for (const auto &[name, bytes] : files)
        writeFile(path + u'/' + name, bytes);
    for (const auto &[name, bytes] : files)
        folder.readText(name);
}

// The report of a save that failed: the first line, the files' lines, then where the run's
// versions are kept.
QStringList failureReport(const QStringList &files, const QString &stamp)
{
    return QStringList{"Vivelta could not save the data files. None of them was replaced: the files as they were "
                       "are kept."}
        + files
        + QStringList{QStringLiteral("What this run would have saved is kept in history/%1; \"vivelta --restore %1\" "
                                     "puts it in place.")
                          .arg(stamp)};
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The clock the history reads, set for a test and put back after it.
struct FixedClock
{
    explicit FixedClock(const QDateTime &now) { set(now); }
    ~FixedClock() { Clock::setNowForTesting({}); }
    void set(const QDateTime &now) { Clock::setNowForTesting([now] { return now; }); }
};

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void readsAndRewritesUnderDiskName_data();
    void readsAndRewritesUnderDiskName();
    void createsNameGivenWhenNoneMatches();
    void choosesAmongSeveralMatches_data();
    void choosesAmongSeveralMatches();
    void fileRoundTripsByteForByte_data();
    void fileRoundTripsByteForByte();
    void typedCharacterOutsideWindows1252WritesUtf8();
    void readFailures();
    void cannotCreate_data();
    void cannotCreate();
    void readFailureTellsWhy_data();
    void readFailureTellsWhy();
    void fileTheSaveCannotWriteSavesNothing();
    void shortWriteKeepsOldFile();
    void keepsPermissions();
    void savePolicy_data();
    void savePolicy();
    void plantedBackupIsLeftAlone_data();
    void plantedBackupIsLeftAlone();
    void keptVersionKeepsPermissions();
    void notARegularFile_data();
    void notARegularFile();
    void linkToRegularFileIsWrittenThrough();
    void linkLeadingElsewhereIsLeftAlone();
    void changedMeanwhileIsKeptAndTold_data();
    void changedMeanwhileIsKeptAndTold();
    void unchangedTextLeavesTheirChange_data();
    void unchangedTextLeavesTheirChange();
    void droppedRowsAreKeptAndTold();
    void secondNameOfOneFileIsRefused_data();
    void secondNameOfOneFileIsRefused();
    void secondSaveIsNoChangeBySomeoneElse();
    void unchangedFileIsNotReplaced();
    void twoSpellingsWriteTheOneRead();
    void savesIntoRenamedFolder();
    void fileAboveSizeBoundIsRefusedAndKept();
    void removesOnlyOwnLeftovers();
    void removesLeftoversBesideLinkedFile();
    void refusesWhatTheUserMayNotWrite_data();
    void refusesWhatTheUserMayNotWrite();
    void refusesTextAboveSizeBound();
    void failedFolderSyncFailsTheSave_data();
    void failedFolderSyncFailsTheSave();
    void batchPutsFilesInPlaceAtCommit();
    void batchStopsAtTheFirstFailure();
    void everyReplacedVersionIsKept();
    void killDuringSavesLeavesAWholeFile_data();
    void killDuringSavesLeavesAWholeFile();
    void destructionSavesNothing();
    void fileThatCannotBeSyncedSavesNothing();
    void fileSizeLimitSavesNothing();
    void fullDiskSavesNothing();
    void othersFilesAreNamedAndNothingIsSaved();
    void anyNumberOfSavesInOneSecond();
    void clockSetBackKeepsTheFreshVersion();
    void removesLeftoversInTheHistory();
    void twoSpellingsThroughReadSaveHistoryAndRestore();
};

void TestDataFolder::readsAndRewritesUnderDiskName_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::newRow("capital on disk") << "Hfood.txt";
    QTest::newRow("small on disk") << "hfood.txt";
    QTest::newRow("all capitals on disk") << "HFOOD.TXT";
}

void TestDataFolder::readsAndRewritesUnderDiskName()
{
    QFETCH(QString, onDisk);
    QTemporaryDir dir;
    writeFile(dir.filePath(onDisk), "old\r\n");
    DataFolder folder(dir.path());
    QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), QStringLiteral("old\r\n"));
    QCOMPARE(folder.readState(QStringLiteral("Hfood.txt")), ReadState::Read);
    folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("new\r\n"));
    QCOMPARE(entries(dir), QStringList{onDisk});
    QCOMPARE(fileBytes(dir.filePath(onDisk)), QByteArray("new\r\n"));
}

void TestDataFolder::createsNameGivenWhenNoneMatches()
{
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    QCOMPARE(errorOf([&] { folder.readText(QStringLiteral("hfood.txt")); }),
             QStringLiteral("Cannot open file hfood.txt"));
    QCOMPARE(folder.readState(QStringLiteral("hfood.txt")), ReadState::Missing);
    folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("x"));
    QCOMPARE(entries(dir), QStringList{"Hfood.txt"});
}

void TestDataFolder::choosesAmongSeveralMatches_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("exact spelling wins") << QStringList{"HFOOD.TXT", "hfood.txt", "Hfood.txt"} << "hfood.txt";
    // Code-unit order: capitals sort before small letters.
    QTest::newRow("else first in order") << QStringList{"hfood.TXT", "Hfood.txt", "HFOOD.txt"} << "HFOOD.txt";
}

void TestDataFolder::choosesAmongSeveralMatches()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    for (const QString &name : onDisk)
        writeFile(dir.filePath(name), name.toUtf8());
    DataFolder folder(dir.path());
    // Each file holds its own name.
    QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), chosen);
    folder.saveText(QStringLiteral("hfood.txt"), QStringLiteral("new"));
    QCOMPARE(fileBytes(dir.filePath(chosen)), QByteArray("new"));
}

void TestDataFolder::fileRoundTripsByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    QTest::newRow("Windows-1252 high half") << QByteArray("Caf\xE9\r\n") + high + "\r\n" << Encoding::Windows1252;
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9\r\n\xE2\x82\xAC" "5\r\n\xF0\x9F\x8D\x8E") << Encoding::Utf8;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "101\r\n") << Encoding::Utf8;
    QTest::newRow("mixed line ends, no final") << QByteArray("a\rb\nc\n\rd") << Encoding::Utf8;
    QTest::newRow("empty") << QByteArray() << Encoding::Utf8;
}

void TestDataFolder::fileRoundTripsByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), bytes);
    DataFolder folder(dir.path());
    const QString text = folder.readText(QStringLiteral("mem1.txt"));
    folder.saveText(QStringLiteral("mem1.txt"), text);
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), bytes);
    // A character added later is written in the encoding the file was read in.
    folder.saveText(QStringLiteral("mem1.txt"), text + QStringLiteral("\u20ac"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")),
             bytes + (encoding == Encoding::Windows1252 ? QByteArray("\x80") : QByteArray("\xE2\x82\xAC")));
}

void TestDataFolder::typedCharacterOutsideWindows1252WritesUtf8()
{
    // Writing '?' for a character the user typed would lose it; the whole file goes UTF-8 instead.
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "Caf\xE9\r\n");
    DataFolder folder(dir.path());
    const QString text = folder.readText(QStringLiteral("mem1.txt")) + QStringLiteral("\u4e2d\u6587\r\n");
    folder.saveText(QStringLiteral("mem1.txt"), text);
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("Caf\xC3\xA9\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n"));
    // The file stays UTF-8 from then on, even once the character is gone again.
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("Caf\u00e9\r\n"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("Caf\xC3\xA9\r\n"));
}

void TestDataFolder::readFailures()
{
    // A folder in place of the file exists but cannot be read, whatever the user's rights.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TOT.CFG")));
    DataFolder folder(dir.path());
    QCOMPARE(errorOf([&] { folder.readText(QStringLiteral("tot.cfg")); }), QStringLiteral("Cannot open file tot.cfg"));
    QCOMPARE(folder.readState(QStringLiteral("tot.cfg")), ReadState::Unreadable);
    QCOMPARE(folder.readState(QStringLiteral("mem1.txt")), ReadState::NotReached);
}

void TestDataFolder::readFailureTellsWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("folder") << "folder" << "Cannot open file weeks.csv: it is a folder";
    QTest::newRow("FIFO") << "fifo" << "Cannot open file weeks.csv: it is not a regular file";
    QTest::newRow("dangling link") << "dangling link" << "Cannot open file weeks.csv: No such file or directory";
}

// The box keeps the words the user knows; the detail, which reports and the archive's messages
// use, says why.
void TestDataFolder::readFailureTellsWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.filePath("weeks.csv");
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("weeks.csv"));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(native(path).constData(), 0600) == 0);
    else
        QVERIFY(::symlink(native(dir.filePath("nowhere")).constData(), native(path).constData()) == 0);
    DataFolder folder(dir.path());
    try {
        folder.readBytes(QStringLiteral("weeks.csv"));
        QFAIL("the read did not fail");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Cannot open file weeks.csv"));
        QCOMPARE(e.detail(), detail);
    }
}

// A file the save needs and cannot write (the archive beside changed totals, when it could not be
// read) fails the save as a whole, as a file that could not be written does.
void TestDataFolder::fileTheSaveCannotWriteSavesNothing()
{
    QTemporaryDir dir;
    const FixedClock clock(at("2026-12-14 20:30"));
    const Files old{{"cfig.vtz", "000030\r\n"}, {"tot.cfg", "30"}};
    DataFolder folder(dir.path());
    writeAndRead(dir.path(), folder, old);
    const QString error = errorOf([&] {
        folder.beginBatch();
        folder.saveText(QStringLiteral("cfig.vtz"), QStringLiteral("000030\r\n000050\r\n"));
        folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("80"));
        folder.cannotSave(QStringLiteral("weeks.csv"),
                          AppError(QStringLiteral("Cannot open file weeks.csv: Permission denied")));
        folder.commit();
    });
    QCOMPARE(error, QStringLiteral("Cannot open file weeks.csv: Permission denied"));
    for (const auto &[name, bytes] : old)
        QCOMPARE(fileBytes(dir.filePath(name)), bytes);
    QCOMPARE(folder.takeFailureReport(),
             failureReport({"Cannot open file weeks.csv: Permission denied."}, "000001-2026-12-14T20-30-00"));
    // What it would have saved of the other files is kept; of this one nothing is known.
    QCOMPARE(keptVersions(dir.path(), "cfig.vtz"),
             (QList<QPair<QByteArray, QString>>{{"000030\r\n000050\r\n", "not saved"}}));
    QVERIFY(!QFile::exists(dir.filePath("history/000001-2026-12-14T20-30-00/weeks.csv")));
    QVERIFY(!QFile::exists(dir.filePath("weeks.csv")));
}

void TestDataFolder::cannotCreate_data()
{
    QTest::addColumn<bool>("folderIsFile");
    QTest::newRow("folder does not exist") << false;
    QTest::newRow("folder is a regular file") << true;
}

void TestDataFolder::cannotCreate()
{
    QFETCH(bool, folderIsFile);
    QTemporaryDir dir;
    const QString folderPath = dir.filePath(QStringLiteral("data"));
    if (folderIsFile)
        writeFile(folderPath, "not a folder");
    DataFolder folder(folderPath);
    QCOMPARE(errorOf([&] { folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("x")); }),
             QStringLiteral("Cannot create file mem1.txt"));
}

void TestDataFolder::shortWriteKeepsOldFile()
{
    // A child process whose files may not grow past a few bytes, as on a full disk: the write
    // stops short, and the old file must stay whole while the error is reported.
    QTemporaryDir dir;
    const QByteArray old = "old content\r\n";
    writeFile(dir.filePath("cfig.vtz"), old);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        DataFolder folder(dir.path());
        const QString message = errorOf([&] {
            folder.readText(QStringLiteral("cfig.vtz"));
            folder.saveText(QStringLiteral("cfig.vtz"), QString(10000, u'0'));
        });
        _exit(message == QLatin1String("Stream write error") ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(fileBytes(dir.filePath("cfig.vtz")), old);
    QCOMPARE(entries(dir), QStringList{"cfig.vtz"});
}

void TestDataFolder::keepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mem2.txt");
    writeFile(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("mem2.txt"));
    folder.saveText(QStringLiteral("mem2.txt"), QStringLiteral("new"));
    struct stat info = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    QCOMPARE(fileBytes(path), QByteArray("new"));
}

void TestDataFolder::savePolicy_data()
{
    QTest::addColumn<ReadState>("state");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Kept>("kept");
    // Stored data the run never held is left alone; every version replaced is kept.
    QTest::newRow("not reached, exists") << ReadState::NotReached << true << QByteArray("stored") << Kept{};
    QTest::newRow("not reached, absent") << ReadState::NotReached << false << QByteArray("new") << Kept{};
    QTest::newRow("unreadable, exists") << ReadState::Unreadable << true << QByteArray("stored") << Kept{};
    QTest::newRow("failed") << ReadState::Failed << true << QByteArray("new") << Kept{{"stored", "rejected"}};
    QTest::newRow("read") << ReadState::Read << true << QByteArray("new") << Kept{{"stored", ""}};
    QTest::newRow("missing") << ReadState::Missing << false << QByteArray("new") << Kept{};
    // Someone else made the file while the program ran.
    QTest::newRow("missing, then created") << ReadState::Missing << true << QByteArray("new")
                                           << Kept{{"stored", "changed outside"}};
}

void TestDataFolder::savePolicy()
{
    QFETCH(ReadState, state);
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(Kept, kept);
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    const QString name = QStringLiteral("mem3.txt");
    if (state == ReadState::Read || state == ReadState::Failed) {
        writeFile(dir.filePath(name), "stored");
        folder.readText(name);
    } else if (state == ReadState::Missing) {
        errorOf([&] { folder.readText(name); });
    }
    if (state == ReadState::Failed)
        folder.markFailed(name);
    if (exists && state != ReadState::Read && state != ReadState::Failed)
        writeFile(dir.filePath(name), "stored");
    if (state == ReadState::Unreadable) {
        // Stand in for a file this run could not open: its read failed although it is there.
        QFile::remove(dir.filePath(name));
        QVERIFY(QDir(dir.path()).mkdir(name));
        errorOf([&] { folder.readText(name); });
        QVERIFY(QDir(dir.path()).rmdir(name));
        writeFile(dir.filePath(name), "stored");
    }
    QCOMPARE(folder.readState(name), state);

    folder.saveText(name, QStringLiteral("new"));
    QCOMPARE(fileBytes(dir.filePath(name)), content);
    QCOMPARE(keptVersions(dir, name), kept);
    QCOMPARE(entries(dir), QStringList{name});
}

void TestDataFolder::plantedBackupIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("regular file") << "file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link") << "link";
}

void TestDataFolder::plantedBackupIsLeftAlone()
{
    // Earlier versions kept a backup beside a rejected file; whatever stands under that name now
    // is the user's, and the save goes on around it.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    writeFile(dir.filePath("Hfood.txt"), "rejected");
    writeFile(dir.filePath("elsewhere"), "elsewhere");
    const QString bak = dir.filePath("Hfood.txt.bak");
    if (kind == "file")
        writeFile(bak, "older backup");
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("Hfood.txt.bak"));
    else if (kind == "fifo")
        QVERIFY(::mkfifo(native(bak).constData(), 0600) == 0);
    else
        QVERIFY(::symlink("elsewhere", native(bak).constData()) == 0);
    const struct stat before = lstatOf(bak);
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("hfood.txt"));
    folder.markFailed(QStringLiteral("hfood.txt"));
    folder.beginBatch();
    folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("new"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("0"));
    folder.commit();
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), QByteArray("new"));
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("0"));
    QCOMPARE(keptVersions(dir, "Hfood.txt"), (Kept{{"rejected", "rejected"}}));
    const struct stat after = lstatOf(bak);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(fileBytes(dir.filePath("elsewhere")), QByteArray("elsewhere"));
}

void TestDataFolder::keptVersionKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mem1.txt");
    writeFile(path, "private");
    QVERIFY(::chmod(native(path).constData(), 0600) == 0);
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("mem1.txt"));
    folder.markFailed(QStringLiteral("mem1.txt"));
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new"));
    const QStringList stamps = QDir(dir.filePath("history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(stamps.size(), 1);
    const QString kept = dir.filePath("history/" + stamps.at(0) + "/mem1.txt");
    QCOMPARE(lstatOf(kept).st_mode & 07777, mode_t(0600));
    QCOMPARE(fileBytes(kept), QByteArray("private"));
}

void TestDataFolder::notARegularFile_data()
{
    QTest::addColumn<Planted>("kind");
    QTest::addColumn<QString>("target");
    QTest::newRow("FIFO") << Planted::Fifo << QString();
    QTest::newRow("link to a FIFO") << Planted::Link << "pipe";
    QTest::newRow("link to an endless device") << Planted::Link << "/dev/zero";
    QTest::newRow("link to a folder") << Planted::Link << "folder";
    QTest::newRow("dangling link") << Planted::Link << "nowhere";
    QTest::newRow("device node") << Planted::Device << QString();
}

void TestDataFolder::notARegularFile()
{
    // Reading must neither block (a FIFO without writer) nor run without end (a device), and the
    // save must leave the thing exactly as it is.
    QFETCH(Planted, kind);
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString path = dir.filePath("mem1.txt");
    QVERIFY(plant(dir.filePath("pipe"), Planted::Fifo));
    QVERIFY(plant(dir.filePath("folder"), Planted::Folder));
    if (!plant(path, kind, target) && kind == Planted::Device)
        QSKIP("making a device node needs root");
    const struct stat before = lstatOf(path);

    ::alarm(10); // a read that blocks ends the test instead of hanging it
    DataFolder folder(dir.path());
    QCOMPARE(errorOf([&] { folder.readText(QStringLiteral("mem1.txt")); }), QStringLiteral("Cannot open file mem1.txt"));
    ::alarm(0);
    QCOMPARE(folder.readState(QStringLiteral("mem1.txt")), ReadState::Unreadable);
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new"));
    // Even when its content counts as rejected, so that the save must write, it is refused
    // rather than replaced.
    folder.markFailed(QStringLiteral("mem1.txt"));
    QCOMPARE(errorOf([&] { folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new")); }),
             QStringLiteral("Cannot create file mem1.txt"));

    const struct stat after = lstatOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QVERIFY(!QFile::exists(path + ".bak"));
}

void TestDataFolder::linkToRegularFileIsWrittenThrough()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("synced"));
    const QString real = dir.filePath("synced/items.txt");
    writeFile(real, "old");
    const QString link = dir.filePath("data/mem2.txt");
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QVERIFY(::symlink(native(real).constData(), native(link).constData()) == 0);

    DataFolder folder(dir.filePath("data"));
    QCOMPARE(folder.readText(QStringLiteral("mem2.txt")), QStringLiteral("old"));
    folder.saveText(QStringLiteral("mem2.txt"), QStringLiteral("new"));
    QVERIFY(S_ISLNK(lstatOf(link).st_mode));
    QCOMPARE(fileBytes(real), QByteArray("new"));
    QCOMPARE(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden), QStringList{"items.txt"});
}

void TestDataFolder::linkLeadingElsewhereIsLeftAlone()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("first.txt"), "first");
    writeFile(dir.filePath("second.txt"), "second");
    const QString link = dir.filePath("mem2.txt");
    QVERIFY(::symlink("first.txt", native(link).constData()) == 0);
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("mem2.txt"));

    QVERIFY(QFile::remove(link));
    QVERIFY(::symlink("second.txt", native(link).constData()) == 0);
    QCOMPARE(errorOf([&] { folder.saveText(QStringLiteral("mem2.txt"), QStringLiteral("new")); }),
             QStringLiteral("Cannot create file mem2.txt"));
    QCOMPARE(fileBytes(dir.filePath("first.txt")), QByteArray("first"));
    QCOMPARE(fileBytes(dir.filePath("second.txt")), QByteArray("second"));
    QVERIFY(S_ISLNK(lstatOf(link).st_mode));
}

void TestDataFolder::changedMeanwhileIsKeptAndTold_data()
{
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<bool>("replaceFile");
    QTest::addColumn<bool>("duringSave");
    QTest::addColumn<QString>("reason");
    QTest::newRow("same size, other content") << QByteArray("stoRed") << false << false << "changed outside";
    QTest::newRow("longer") << QByteArray("stored and more") << false << false << "changed outside";
    QTest::newRow("emptied") << QByteArray() << false << false << "changed outside";
    // An editor or a sync tool saves by writing a new file and renaming it into place.
    QTest::newRow("replaced by a new file") << QByteArray("theirs") << true << false << "changed outside";
    QTest::newRow("rewritten with the same content") << QByteArray("stored") << true << false << "";
    // After the program wrote its new file, before it is put in place.
    QTest::newRow("changed during the save") << QByteArray("late") << false << true << "changed outside";
    QTest::newRow("replaced during the save") << QByteArray("late") << true << true << "changed outside";
}

void TestDataFolder::changedMeanwhileIsKeptAndTold()
{
    QFETCH(QByteArray, theirs);
    QFETCH(bool, replaceFile);
    QFETCH(bool, duringSave);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("cfig.vtz");
    writeFile(path, "stored");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("cfig.vtz"));
    const auto change = [&] {
        if (replaceFile) {
            writeFile(dir.filePath("other"), theirs);
            QVERIFY(::rename(native(dir.filePath("other")).constData(), native(path).constData()) == 0);
        } else {
            writeFile(path, theirs);
        }
    };
    if (!duringSave)
        change();
    folder.beginBatch(); // as at shutdown
    folder.saveText(QStringLiteral("cfig.vtz"), QStringLiteral("ours"));
    if (duringSave)
        change();
    folder.commit();
    QCOMPARE(fileBytes(path), QByteArray("ours"));
    QCOMPARE(keptVersions(dir, "cfig.vtz"), (Kept{{theirs, reason}}));
    const QStringList notices = folder.takeNotices();
    if (reason.isEmpty()) {
        QCOMPARE(notices, QStringList());
    } else {
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.at(0).startsWith("Another program changed cfig.vtz while Vivelta ran; its version is kept in history/"),
                 qPrintable(notices.at(0)));
    }
    QCOMPARE(folder.takeNotices(), QStringList()); // told once
}

void TestDataFolder::unchangedTextLeavesTheirChange_data()
{
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<bool>("removed");
    QTest::newRow("changed") << QByteArray("theirs") << false;
    QTest::newRow("emptied") << QByteArray() << false;
    // Gone is the one change the program does not follow: what it holds would be lost.
    QTest::newRow("removed") << QByteArray() << true;
}

void TestDataFolder::unchangedTextLeavesTheirChange()
{
    QFETCH(QByteArray, theirs);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath("mem2.txt");
    writeFile(path, "Cake\r\nTea\r\n");
    DataFolder folder(dir.path());
    const QString text = folder.readText(QStringLiteral("mem2.txt"));
    if (removed)
        QVERIFY(QFile::remove(path));
    else
        writeFile(path, theirs);
    folder.saveText(QStringLiteral("mem2.txt"), text);
    QCOMPARE(fileBytes(path), removed ? QByteArray("Cake\r\nTea\r\n") : theirs);
    QCOMPARE(entries(dir), QStringList{"mem2.txt"});
    QVERIFY(!QFile::exists(dir.filePath("history")));
    QCOMPARE(folder.takeNotices(), QStringList());
}

void TestDataFolder::droppedRowsAreKeptAndTold()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("EXEsave.txt"), "same");
    DataFolder folder(dir.path());
    const QString text = folder.readText(QStringLiteral("EXEsave.txt"));
    folder.markDroppedRows(QStringLiteral("EXEsave.txt"));
    folder.saveText(QStringLiteral("EXEsave.txt"), text);
    QCOMPARE(keptVersions(dir, "EXEsave.txt"), (Kept{{"same", "dropped rows"}}));
    const QStringList notices = folder.takeNotices();
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.at(0).startsWith("EXEsave.txt held rows beyond the last that Vivelta keeps; the whole file is kept in history/"),
             qPrintable(notices.at(0)));
}

void TestDataFolder::secondNameOfOneFileIsRefused_data()
{
    QTest::addColumn<bool>("symbolic");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("hard link") << false;
}

void TestDataFolder::secondNameOfOneFileIsRefused()
{
    // Two saves of one file would each replace the other's edits.
    QFETCH(bool, symbolic);
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "Tea\r\n");
    const QByteArray first = native(dir.filePath("mem1.txt"));
    const QByteArray second = native(dir.filePath("mem2.txt"));
    QVERIFY((symbolic ? ::symlink("mem1.txt", second.constData()) : ::link(first.constData(), second.constData())) == 0);
    const struct stat before = lstatOf(dir.filePath("mem2.txt"));
    DataFolder folder(dir.path());
    QCOMPARE(folder.readText(QStringLiteral("mem1.txt")), QStringLiteral("Tea\r\n"));
    QCOMPARE(errorOf([&] { folder.readText(QStringLiteral("mem2.txt")); }),
             QStringLiteral("Cannot open file mem2.txt: it is the same file as mem1.txt"));
    QCOMPARE(folder.readState(QStringLiteral("mem2.txt")), ReadState::Unreadable);
    folder.beginBatch();
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("Tea\r\nWine\r\n"));
    folder.saveText(QStringLiteral("mem2.txt"), QString());
    folder.commit();
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("Tea\r\nWine\r\n"));
    const struct stat after = lstatOf(dir.filePath("mem2.txt"));
    QCOMPARE(after.st_mode, before.st_mode);
    if (symbolic)
        QCOMPARE(fileBytes(dir.filePath("mem2.txt")), QByteArray("Tea\r\nWine\r\n"));
    else
        QCOMPARE(after.st_ino, before.st_ino);
}

void TestDataFolder::secondSaveIsNoChangeBySomeoneElse()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), "1");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("tot.cfg"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("22"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("333"));
    QCOMPARE(entries(dir), QStringList{"tot.cfg"});
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("333"));
}

void TestDataFolder::unchangedFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mem2.txt");
    writeFile(path, "Cake\r\nTea\r\n");
    const ino_t inode = lstatOf(path).st_ino;
    DataFolder folder(dir.path());
    const QString text = folder.readText(QStringLiteral("mem2.txt"));
    folder.saveText(QStringLiteral("mem2.txt"), text);
    QCOMPARE(lstatOf(path).st_ino, inode);
    QCOMPARE(fileBytes(path), QByteArray("Cake\r\nTea\r\n"));
    folder.saveText(QStringLiteral("mem2.txt"), text + QStringLiteral("Wine\r\n"));
    QVERIFY(lstatOf(path).st_ino != inode);
    QCOMPARE(fileBytes(path), QByteArray("Cake\r\nTea\r\nWine\r\n"));
    QCOMPARE(entries(dir), QStringList{"mem2.txt"});
}

void TestDataFolder::twoSpellingsWriteTheOneRead()
{
    // Read as "hfood.txt" and written as "Hfood.txt": with both on disk, the file that was read
    // is the one written, or the next start reads back the old marks.
    QTemporaryDir dir;
    writeFile(dir.filePath("hfood.txt"), "small");
    writeFile(dir.filePath("Hfood.txt"), "capital");
    DataFolder folder(dir.path());
    QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), QStringLiteral("small"));
    folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("marks"));
    QCOMPARE(fileBytes(dir.filePath("hfood.txt")), QByteArray("marks"));
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), QByteArray("capital"));
    DataFolder next(dir.path());
    QCOMPARE(next.readText(QStringLiteral("hfood.txt")), QStringLiteral("marks"));
}

void TestDataFolder::savesIntoRenamedFolder()
{
    QTemporaryDir dir;
    const QString old = dir.filePath("data");
    const QString renamed = dir.filePath("renamed");
    QVERIFY(QDir(dir.path()).mkdir("data"));
    writeFile(old + "/mem3.txt", "old");
    DataFolder folder(old);
    folder.readText(QStringLiteral("mem3.txt"));

    QVERIFY(QDir(dir.path()).rename("data", "renamed"));
    QVERIFY(QDir(dir.path()).mkdir("data"));
    folder.saveText(QStringLiteral("mem3.txt"), QStringLiteral("new"));
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("created"));
    QCOMPARE(fileBytes(renamed + "/mem3.txt"), QByteArray("new"));
    QCOMPARE(fileBytes(renamed + "/mem1.txt"), QByteArray("created"));
    QVERIFY(QDir(old).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestDataFolder::fileAboveSizeBoundIsRefusedAndKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cfig.vtz");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(DataFolder::MaxFileSize + 1));
    }
    writeFile(dir.filePath("mem1.txt"), QByteArray(DataFolder::MaxFileSize, 'a'));
    DataFolder folder(dir.path());
    QCOMPARE(errorOf([&] { folder.readText(QStringLiteral("cfig.vtz")); }),
             QStringLiteral("Cannot open file cfig.vtz: it is larger than 4 MiB"));
    QCOMPARE(folder.readState(QStringLiteral("cfig.vtz")), ReadState::Unreadable);
    QCOMPARE(folder.readText(QStringLiteral("mem1.txt")).size(), DataFolder::MaxFileSize);
    folder.saveText(QStringLiteral("cfig.vtz"), QStringLiteral("000100\r\n"));
    QCOMPARE(QFileInfo(path).size(), DataFolder::MaxFileSize + 1);
}

void TestDataFolder::removesOnlyOwnLeftovers()
{
    QTemporaryDir dir;
    const QStringList own{".mem1.txt.vivelta-Ab12Cd", ".Hfood.txt.bak.vivelta-zzzzzz", ".HFOOD.TXT.vivelta-000000",
                          "..vivelta-journal.vivelta-Ab12Cd"};
    // Names of the user's that merely look like temporaries.
    const QStringList others{".mem1.txt.Ab12Cd", "mem1.txt.vivelta-Ab12Cd", ".mem1.txt.vivelta-Ab12C", "mem1.txt",
                             ".notes.vivelta-backup", ".notes.vivelta-Ab12Cd", ".mem1.txt.old.vivelta-Ab12Cd",
                             // The launcher's, which a launcher filling the folder may be using.
                             ".tot.cfg.vivelta-seeded", ".vivelta-first-start.Ab12Cd"};
    for (const QString &name : own + others)
        writeFile(dir.filePath(name), "x");
    QVERIFY(QDir(dir.path()).mkdir(".tot.cfg.vivelta-folder"));
    DataFolder folder(dir.path());
    folder.removeLeftovers();
    QStringList expected = others + QStringList{".tot.cfg.vivelta-folder"};
    expected.sort();
    QCOMPARE(entries(dir), expected);
}

void TestDataFolder::removesLeftoversBesideLinkedFile()
{
    // A data file linked into another folder is replaced there; a kill leaves its temporary there.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QVERIFY(QDir(dir.path()).mkdir("synced"));
    writeFile(dir.filePath("synced/items.txt"), "items");
    const QStringList left{".items.txt.vivelta-Ab12Cd", ".items.txt.vivelta-zzzzzz"};
    const QStringList kept{".other.txt.vivelta-Ab12Cd", ".mem2.txt.vivelta-Ab12Cd", "items.txt"};
    for (const QString &name : left + kept)
        writeFile(dir.filePath("synced/" + name), "x");
    QVERIFY(::symlink(native(dir.filePath("synced/items.txt")).constData(), native(dir.filePath("data/mem2.txt")).constData()) == 0);
    DataFolder folder(dir.filePath("data"));
    folder.removeLeftovers();
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void TestDataFolder::refusesWhatTheUserMayNotWrite_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<bool>("othersFile");
    QTest::newRow("read-only") << mode_t(0444) << false;
    QTest::newRow("read-only for its owner, writable by others") << mode_t(0466) << false;
    QTest::newRow("another user's") << mode_t(0644) << true;
    // Writable, yet a rename would make it the user's.
    QTest::newRow("another user's, writable by all") << mode_t(0666) << true;
}

void TestDataFolder::refusesWhatTheUserMayNotWrite()
{
    // Run as an ordinary user (nobody) when the tests run as root, which may write anything.
    QFETCH(mode_t, mode);
    QFETCH(bool, othersFile);
    const bool root = ::geteuid() == 0;
    if (othersFile && !root)
        QSKIP("a file of another user needs root to make");
    QTemporaryDir dir;
    QVERIFY(::chmod(native(dir.path()).constData(), 0777) == 0);
    const QString path = dir.filePath("mem1.txt");
    writeFile(path, "Tea\r\n");
    QVERIFY(::chmod(native(path).constData(), mode) == 0);
    if (root && !othersFile)
        QVERIFY(::chown(native(path).constData(), 65534, 65534) == 0);
    const struct stat before = lstatOf(path);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        DataFolder folder(dir.path());
        folder.readText(QStringLiteral("mem1.txt"));
        const QString error = errorOf([&] { folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("Wine\r\n")); });
        ::_exit(error == QStringLiteral("Cannot create file mem1.txt") ? 0 : 4);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    const struct stat after = lstatOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(fileBytes(path), QByteArray("Tea\r\n"));
    QCOMPARE(entries(dir), QStringList{"mem1.txt"});
}

void TestDataFolder::refusesTextAboveSizeBound()
{
    // The next start would refuse the file: the version that can still be read stays.
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "Tea\n");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("mem1.txt"));
    QCOMPARE(errorOf([&] { folder.saveText(QStringLiteral("mem1.txt"), QString(DataFolder::MaxFileSize + 1, u'a')); }),
             QStringLiteral("Cannot create file mem1.txt: it would be larger than 4 MiB"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("Tea\n"));
    folder.saveText(QStringLiteral("mem1.txt"), QString(DataFolder::MaxFileSize, u'a'));
    QCOMPARE(QFileInfo(dir.filePath("mem1.txt")).size(), DataFolder::MaxFileSize);
}

void TestDataFolder::failedFolderSyncFailsTheSave_data()
{
    QTest::addColumn<bool>("replaces");
    QTest::newRow("replacing a file, whose version is kept first") << true;
    QTest::newRow("only creating files") << false;
}

void TestDataFolder::failedFolderSyncFailsTheSave()
{
    // Renames that may not survive a power cut are no save: it is reported, and the old files stay.
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    if (replaces)
        writeFile(dir.filePath("mem1.txt"), "old");
    DataFolder folder(dir.path());
    errorOf([&] { folder.readText(QStringLiteral("mem1.txt")); });
    folder.beginBatch();
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("0"));
    failFolderSyncs = true;
    const QString error = errorOf([&] { folder.commit(); });
    failFolderSyncs = false;
    QCOMPARE(error, QStringLiteral("Stream write error"));
    QCOMPARE(entries(dir), replaces ? QStringList{"mem1.txt"} : QStringList());
    if (replaces)
        QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old"));
}

void TestDataFolder::batchPutsFilesInPlaceAtCommit()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "old 1");
    writeFile(dir.filePath("mem2.txt"), "old 2");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("mem1.txt"));
    folder.readText(QStringLiteral("mem2.txt"));
    folder.beginBatch();
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new 1"));
    folder.saveText(QStringLiteral("mem2.txt"), QStringLiteral("new 2"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("created"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old 1"));
    QVERIFY(!QFile::exists(dir.filePath("tot.cfg")));
    folder.commit();
    QCOMPARE(entries(dir), (QStringList{"mem1.txt", "mem2.txt", "tot.cfg"}));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("new 1"));
    QCOMPARE(fileBytes(dir.filePath("mem2.txt")), QByteArray("new 2"));
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("created"));
    // After the batch, a save goes in place at once again.
    folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("again"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("again"));
}

void TestDataFolder::batchStopsAtTheFirstFailure()
{
    // Something takes the second file's place before the batch is put in place: the files of a
    // save change together, so none goes in, and every old file is kept.
    QTemporaryDir dir;
    for (const char *name : {"mem1.txt", "mem2.txt", "mem3.txt"})
        writeFile(dir.filePath(name), "old");
    DataFolder folder(dir.path());
    folder.beginBatch();
    for (const QString name : {"mem1.txt", "mem2.txt", "mem3.txt"}) {
        folder.readText(name);
        folder.saveText(name, QStringLiteral("new"));
    }
    QVERIFY(QFile::rename(dir.filePath("mem2.txt"), dir.filePath("moved")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mem2.txt")));
    writeFile(dir.filePath("mem2.txt/inside"), "x");
    QCOMPARE(errorOf([&] { folder.commit(); }), QStringLiteral("Cannot create file mem2.txt"));
    QCOMPARE(entries(dir), (QStringList{"mem1.txt", "mem2.txt", "mem3.txt", "moved"}));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old"));
    QCOMPARE(fileBytes(dir.filePath("mem3.txt")), QByteArray("old"));
    QCOMPARE(fileBytes(dir.filePath("moved")), QByteArray("old"));
}

// Two outside changes in two runs: the first is not lost to the second's backup.
void TestDataFolder::everyReplacedVersionIsKept()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), "A");
    const QList<QByteArray> outside{"B", "C"};
    for (const QByteArray &theirs : outside) {
        DataFolder folder(dir.path());
        folder.readText(QStringLiteral("tot.cfg"));
        writeFile(dir.filePath("tot.cfg"), theirs);
        folder.saveText(QStringLiteral("tot.cfg"), QString::number(theirs.at(0)));
    }
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("67"));
    QList<QByteArray> kept;
    QStringList reasons;
    const QDir history(dir.filePath("history"));
    for (const QString &stamp : history.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = history.filePath(stamp + "/tot.cfg");
        if (QFile::exists(file))
            kept.append(fileBytes(file));
        if (QFile::exists(history.filePath(stamp + "/reasons.txt")))
            reasons.append(QString::fromUtf8(fileBytes(history.filePath(stamp + "/reasons.txt"))).trimmed());
    }
    QCOMPARE(kept, (QList<QByteArray>{"B", "C"}));
    QCOMPARE(reasons, (QStringList{"tot.cfg: changed outside", "tot.cfg: changed outside"}));
}

void TestDataFolder::killDuringSavesLeavesAWholeFile_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("one by one") << false;
    QTest::newRow("in a batch, as at shutdown") << true;
}

void TestDataFolder::killDuringSavesLeavesAWholeFile()
{
    // A process saving two files over and over, killed at random moments: whatever moment the
    // kill hits, each file holds one whole version, old or new, and no leftover survives the next
    // start.
    QFETCH(bool, batch);
    QTemporaryDir dir;
    const QByteArray a(20000, 'a');
    const QByteArray b(30000, 'b');
    const QStringList names{"EXEsave.txt", "mem1.txt"};
    for (const QString &name : names)
        writeFile(dir.filePath(name), a);
    QRandomGenerator random(7);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                DataFolder folder(dir.path());
                if (batch)
                    folder.beginBatch();
                for (const QString &name : names) {
                    folder.readText(name);
                    folder.saveText(name, QString::fromLatin1(i % 2 ? a : b));
                }
                folder.commit();
            }
        }
        ::usleep(useconds_t(random.bounded(200, 5000)));
        ::kill(child, SIGKILL);
        QCOMPARE(waitpid(child, nullptr, 0), child);
        for (const QString &name : names) {
            const QByteArray bytes = fileBytes(dir.filePath(name));
            QVERIFY2(bytes == a || bytes == b, qPrintable(QStringLiteral("torn file of %1 bytes").arg(bytes.size())));
        }
        // As the next start does: the journal of a save cut short is ended first, then the
        // leftovers go.
        {
            const int folder = ::open(native(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(folder >= 0);
            SaveJournal(folder).recover();
            ::close(folder);
        }
        DataFolder next(dir.path());
        next.removeLeftovers();
        QCOMPARE(entries(dir), names);
    }
}

// Only the session's one close saves: a folder dropped with its batch still open puts nothing in
// place and leaves nothing behind.
void TestDataFolder::destructionSavesNothing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "old");
    {
        DataFolder folder(dir.path());
        folder.readText(QStringLiteral("mem1.txt"));
        folder.beginBatch();
        folder.saveText(QStringLiteral("mem1.txt"), QStringLiteral("new"));
        folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("0"));
    }
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old"));
    QCOMPARE(entries(dir), QStringList{"mem1.txt"});
}

// One new file the disk fails to sync: the files of one save change together, so none changes;
// what the run would have saved is kept, and the report names the file and the reason.
void TestDataFolder::fileThatCannotBeSyncedSavesNothing()
{
    const FixedClock clock(at("2026-12-14 20:30"));
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    writeAndRead(dir.path(), folder, {{"mem1.txt", "old 1"}, {"EXEsave.txt", "old 2"}, {"tot.cfg", "old 3"}});
    failSyncsOf = "EXEsave.txt";
    const QString error = saveLikeShutdown(folder, {{"mem1.txt", "new 1"}, {"EXEsave.txt", "new 2"}, {"tot.cfg", "new 3"}});
    failSyncsOf.clear();
    QCOMPARE(error, QStringLiteral("Stream write error"));
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old 1"));
    QCOMPARE(fileBytes(dir.filePath("EXEsave.txt")), QByteArray("old 2"));
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("old 3"));
    QCOMPARE(entries(dir), (QStringList{"EXEsave.txt", "mem1.txt", "tot.cfg"}));
    QCOMPARE(folder.takeFailureReport(), failureReport({"Cannot write EXEsave.txt to the disk: Input/output error."},
                                                       "000001-2026-12-14T20-30-00"));
    QCOMPARE(folder.takeFailureReport(), QStringList()); // told once
    QCOMPARE(keptVersions(dir, "mem1.txt"), (Kept{{"new 1", "not saved"}}));
    QCOMPARE(keptVersions(dir, "EXEsave.txt"), (Kept{{"new 2", "not saved"}}));
    QCOMPARE(keptVersions(dir, "tot.cfg"), (Kept{{"new 3", "not saved"}}));
    // The next save, with the disk mended, saves all three and knows the files on disk are old.
    QCOMPARE(saveLikeShutdown(folder, {{"mem1.txt", "new 1"}, {"EXEsave.txt", "new 2"}, {"tot.cfg", "new 3"}}), QString());
    QCOMPARE(fileBytes(dir.filePath("EXEsave.txt")), QByteArray("new 2"));
    QCOMPARE(folder.takeNotices(), QStringList());
}

// A child process whose files may not grow past 100 bytes, as on a full disk; it sends back the
// error and the report.
void TestDataFolder::fileSizeLimitSavesNothing()
{
    const FixedClock clock(at("2026-12-14 20:30"));
    QTemporaryDir dir;
    const Files old{{"cfig.vtz", "000030\r\n"}, {"mem1.txt", "Tea\r\n"}, {"tot.cfg", "30"}};
    const QByteArray said = outputOfChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        DataFolder folder(dir.path());
        writeAndRead(dir.path(), folder, old);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const QString error = saveLikeShutdown(
            folder, {{"cfig.vtz", "000030\r\n000050\r\n"}, {"mem1.txt", QByteArray(10000, 'x')}, {"tot.cfg", "80"}});
        return (QStringList{error} + folder.takeFailureReport()).join(u'\n').toUtf8();
    });
    QCOMPARE(QString::fromUtf8(said).split(u'\n'),
             (QStringList{"Stream write error",
                          "Vivelta could not save the data files. None of them was replaced: the files as they were "
                          "are kept.",
                          "Cannot write mem1.txt: File too large.",
                          "What this run would have saved could not be kept: Cannot create file "
                          "history/000001-2026-12-14T20-30-00/mem1.txt: File too large."}));
    for (const auto &[name, bytes] : old)
        QCOMPARE(fileBytes(dir.filePath(name)), bytes);
    QCOMPARE(entries(dir), (QStringList{"cfig.vtz", "mem1.txt", "tot.cfg"}));
    QCOMPARE(QDir(dir.filePath("history")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A real full disk: a small tmpfs with 24 KiB left, three sheets of 7.8 KB and small files, saved
// in the shutdown's order. Some files fit, later ones do not: none may change.
void TestDataFolder::fullDiskSavesNothing()
{
    QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    QVERIFY(QDir(dir.path()).mkdir("disk"));
    if (::mount("tmpfs", native(disk).constData(), "tmpfs", 0, "size=128k") != 0)
        QSKIP("no tmpfs can be mounted here (it needs root); fileSizeLimitSavesNothing makes the same fault");
    const auto unmount = qScopeGuard([&] { ::umount2(native(disk).constData(), MNT_DETACH); });
    const FixedClock clock(at("2026-12-14 20:30"));
    const QByteArray sheet(7800, 's');
    const Files old{{"cfig.vtz", "000030\r\n"}, {"mem1.txt", "Tea\r\n"}, {"tot.cfg", "30"},
                    {"Hfood.txt", sheet},       {"indsave.txt", sheet},  {"EXEsave.txt", sheet}};
    DataFolder folder(disk);
    writeAndRead(disk, folder, old);
    struct statvfs space = {};
    QVERIFY(::statvfs(native(disk).constData(), &space) == 0);
    writeFile(disk + "/filler", QByteArray(qsizetype(space.f_bavail * space.f_frsize) - 24 * 1024, 'f'));
    const QByteArray newSheet(7800, 't');
    const QString error = saveLikeShutdown(folder, {{"cfig.vtz", "000030\r\n000050\r\n"}, {"mem1.txt", "Salmon\r\nTea\r\n"},
                                                    {"tot.cfg", "80"}, {"Hfood.txt", newSheet},
                                                    {"indsave.txt", newSheet}, {"EXEsave.txt", newSheet}});
    QCOMPARE(error, QStringLiteral("Stream write error"));
    for (const auto &[name, bytes] : old)
        QCOMPARE(fileBytes(disk + u'/' + name), bytes);
    QStringList left = QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    left.removeOne("history");
    QCOMPARE(left, (QStringList{"EXEsave.txt", "Hfood.txt", "cfig.vtz", "filler", "indsave.txt", "mem1.txt", "tot.cfg"}));
    const QStringList report = folder.takeFailureReport();
    QCOMPARE(report.size(), 4);
    QCOMPARE(report.mid(0, 3), failureReport({"Cannot write indsave.txt: No space left on device.",
                                              "Cannot write EXEsave.txt: No space left on device."},
                                             QString())
                                   .mid(0, 3));
    // Kept where the disk allows: here it does not.
    QVERIFY2(report.at(3).startsWith("What this run would have saved could not be kept: Cannot create file "
                                     "history/000001-2026-12-14T20-30-00/")
                 && report.at(3).endsWith(": No space left on device."),
             qPrintable(report.at(3)));
}

// As an ordinary user (the tests run as root, which may replace anything): one file of another
// user's and one read-only file. Both are named, with why, and none of the writable ones changes.
void TestDataFolder::othersFilesAreNamedAndNothingIsSaved()
{
    if (::geteuid() != 0)
        QSKIP("a file of another user needs root to make");
    const FixedClock clock(at("2026-12-14 20:30"));
    QTemporaryDir dir;
    QVERIFY(::chmod(native(dir.path()).constData(), 0777) == 0);
    const Files old{{"cfig.vtz", "000030\r\n"}, {"mem1.txt", "Tea\r\n"}, {"mem2.txt", "Cake\r\n"}, {"tot.cfg", "30"}};
    for (const auto &[name, bytes] : old) {
        writeFile(dir.filePath(name), bytes);
        if (name != QLatin1String("cfig.vtz"))
            QVERIFY(::chown(native(dir.filePath(name)).constData(), 65534, 65534) == 0);
    }
    QVERIFY(::chmod(native(dir.filePath("tot.cfg")).constData(), 0444) == 0);
    const QByteArray said = asOrdinaryUser([&] {
        DataFolder folder(dir.path());
        for (const auto &[name, bytes] : old)
            folder.readText(name);
        const QString error = saveLikeShutdown(folder, {{"cfig.vtz", "000030\r\n000050\r\n"}, {"mem1.txt", "Salmon\r\n"},
                                                        {"mem2.txt", "Wine\r\n"}, {"tot.cfg", "80"}});
        return (QStringList{error} + folder.takeFailureReport()).join(u'\n').toUtf8();
    });
    QCOMPARE(QString::fromUtf8(said).split(u'\n'),
             QStringList{"Cannot create file cfig.vtz"}
                 + failureReport({"Cannot create file cfig.vtz: it belongs to another user.",
                                  "Cannot create file tot.cfg: it is read-only."},
                                 "000001-2026-12-14T20-30-00"));
    for (const auto &[name, bytes] : old)
        QCOMPARE(fileBytes(dir.filePath(name)), bytes);
    QCOMPARE(lstatOf(dir.filePath("cfig.vtz")).st_uid, uid_t(0));
    QCOMPARE(keptVersions(dir, "mem2.txt"), (Kept{{"Wine\r\n", "not saved"}}));
}

void TestDataFolder::anyNumberOfSavesInOneSecond()
{
    const FixedClock clock(at("2026-12-14 20:30"));
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), "0");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("tot.cfg"));
    for (int n = 1; n <= 150; ++n)
        folder.saveText(QStringLiteral("tot.cfg"), QString::number(n));
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("150"));
    const QStringList stamps = QDir(dir.filePath("history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(stamps.size(), 150);
    QCOMPARE(stamps.first(), QStringLiteral("000001-2026-12-14T20-30-00"));
    QCOMPARE(stamps.last(), QStringLiteral("000150-2026-12-14T20-30-00"));
}

// The clock goes back to 1970 for one save and is then put right: the version that save kept is
// minutes old, and stays.
void TestDataFolder::clockSetBackKeepsTheFreshVersion()
{
    FixedClock clock(at("2026-12-14 10:00"));
    QTemporaryDir dir;
    writeFile(dir.filePath("tot.cfg"), "0");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("tot.cfg"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("1"));
    clock.set(at("1970-01-01 00:00"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("2"));
    clock.set(at("2026-12-14 10:05"));
    folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("3"));
    QCOMPARE(keptVersions(dir, "tot.cfg"), (Kept{{"0", ""}, {"1", ""}, {"2", ""}}));
}

// What a kill left in the history while a stamp was being made goes at the next start; what
// else stands there is left alone.
void TestDataFolder::removesLeftoversInTheHistory()
{
    QTemporaryDir dir;
    const QString history = dir.filePath("history");
    for (const char *folder : {"2026-12-10T12-00-00", "000003-2026-12-11T12-00-00",
                               ".000004-2026-12-12T12-00-00.vivelta-Ab12Cd", "notes"})
        QVERIFY(QDir(history).mkpath(QString::fromLatin1(folder)));
    const QStringList gone{".000004-2026-12-12T12-00-00.vivelta-Ab12Cd/tot.cfg",
                           ".000004-2026-12-12T12-00-00.vivelta-Ab12Cd/reasons.txt",
                           "2026-12-10T12-00-00/.reasons.txt.vivelta-Ab12Cd",
                           "000003-2026-12-11T12-00-00/.tot.cfg.vivelta-zzzzzz"};
    const QStringList kept{"2026-12-10T12-00-00/tot.cfg", "2026-12-10T12-00-00/.mine.vivelta-Ab12Cd",
                           "000003-2026-12-11T12-00-00/reasons.txt", "notes/.tot.cfg.vivelta-Ab12Cd"};
    for (const QString &file : gone + kept)
        writeFile(history + u'/' + file, "x");
    DataFolder(dir.path()).removeLeftovers();
    QStringList left;
    QDirIterator it(history, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next().mid(history.size() + 1);
    left.sort();
    QStringList expected = kept + QStringList{"2026-12-10T12-00-00", "000003-2026-12-11T12-00-00", "notes"};
    expected.sort();
    QCOMPARE(left, expected);
}

// Two spellings of one data name in the folder: reading, saving, keeping and putting back all
// take the same one, so a restore writes the file the program reads.
void TestDataFolder::twoSpellingsThroughReadSaveHistoryAndRestore()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Hfood.txt"), "first");
    {
        DataFolder folder(dir.path());
        QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), QStringLiteral("first"));
        folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("second"));
    }
    // A copy under another spelling, which sorts first.
    writeFile(dir.filePath("HFOOD.TXT"), "copied");
    {
        DataFolder folder(dir.path());
        QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), QStringLiteral("copied"));
    }
    const int fd = ::open(native(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    VersionHistory history(fd);
    const QString first = history.stamps().first().name;
    history.restore(first, QDateTime::currentDateTime());
    ::close(fd);
    {
        DataFolder folder(dir.path());
        QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), QStringLiteral("first"));
        folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("third"));
    }
    QCOMPARE(fileBytes(dir.filePath("HFOOD.TXT")), QByteArray("third"));
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), QByteArray("second"));
    QCOMPARE(keptVersions(dir, "HFOOD.TXT"), (Kept{{"copied", "before a restore"}, {"first", ""}}));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
