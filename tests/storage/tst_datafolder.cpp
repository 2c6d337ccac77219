#include "common/FileHelpers.h"
#include "storage/AppError.h"
#include "storage/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ReadState = DataFolder::ReadState;
Q_DECLARE_METATYPE(DataFolder::ReadState)

namespace {

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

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
    void shortWriteKeepsOldFile();
    void keepsPermissions();
    void savePolicy_data();
    void savePolicy();
    void backupReplacesOlderBackup();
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
    QCOMPARE(folder.existingName(QStringLiteral("hfood.txt")), chosen);
    QCOMPARE(folder.readText(QStringLiteral("hfood.txt")), chosen);
    folder.writeText(QStringLiteral("hfood.txt"), QStringLiteral("new"));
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
    QCOMPARE(folder.encoding(QStringLiteral("mem1.txt")), encoding);
    folder.saveText(QStringLiteral("mem1.txt"), text);
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), bytes);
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
    QCOMPARE(folder.encoding(QStringLiteral("mem1.txt")), Encoding::Utf8);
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
    QTest::addColumn<QByteArray>("backup");
    // Stored data the run never held is kept; a rejected file is kept beside its replacement.
    QTest::newRow("not reached, exists") << ReadState::NotReached << true << QByteArray("stored") << QByteArray();
    QTest::newRow("not reached, absent") << ReadState::NotReached << false << QByteArray("new") << QByteArray();
    QTest::newRow("unreadable, exists") << ReadState::Unreadable << true << QByteArray("stored") << QByteArray();
    QTest::newRow("failed") << ReadState::Failed << true << QByteArray("new") << QByteArray("stored");
    QTest::newRow("read") << ReadState::Read << true << QByteArray("new") << QByteArray();
    QTest::newRow("missing") << ReadState::Missing << false << QByteArray("new") << QByteArray();
    QTest::newRow("missing, then created") << ReadState::Missing << true << QByteArray("new") << QByteArray();
}

void TestDataFolder::savePolicy()
{
    QFETCH(ReadState, state);
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, backup);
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
    QCOMPARE(QFile::exists(dir.filePath(name + ".bak")), !backup.isEmpty());
    if (!backup.isEmpty())
        QCOMPARE(fileBytes(dir.filePath(name + ".bak")), backup);
}

void TestDataFolder::backupReplacesOlderBackup()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Hfood.txt"), "rejected");
    writeFile(dir.filePath("HFOOD.TXT.BAK"), "older backup");
    DataFolder folder(dir.path());
    folder.readText(QStringLiteral("hfood.txt"));
    folder.markFailed(QStringLiteral("hfood.txt"));
    folder.saveText(QStringLiteral("Hfood.txt"), QStringLiteral("new"));
    QCOMPARE(entries(dir), (QStringList{"HFOOD.TXT.BAK", "Hfood.txt"}));
    QCOMPARE(fileBytes(dir.filePath("HFOOD.TXT.BAK")), QByteArray("rejected"));
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
