#include "common/FileHelpers.h"
#include "storage/FileOps.h"
#include "storage/FileReplacement.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Planted)

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

Fd openFolder(const QString &path)
{
    return Fd(::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

} // namespace

class TestFileReplacement : public QObject
{
    Q_OBJECT

private slots:
    void oldFileStaysUntilPutInPlace();
    void keepsMode();
    void createsAbsentFile();
    void droppedReplacementLeavesNothing();
    void shortWriteLeavesNothing();
    void refusesWhatItMustNotReplace_data();
    void refusesWhatItMustNotReplace();
    void linkIsWrittenThrough();
    void recognisesOnlyItsOwnLeftovers_data();
    void recognisesOnlyItsOwnLeftovers();
};

void TestFileReplacement::oldFileStaysUntilPutInPlace()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "old");
    const Fd folder = openFolder(dir.path());
    FileReplacement file(folder.get(), QStringLiteral("mem1.txt"), QString(), QStringLiteral("mem1.txt"));
    QVERIFY(!file.inOtherFolder());
    file.write("new");
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old"));
    const QStringList during = entries(dir.path());
    QCOMPARE(during.size(), 2);
    QVERIFY(FileOps::isTemporaryName(during.at(0)));
    file.syncAndPutInPlace();
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("new"));
    QCOMPARE(entries(dir.path()), QStringList{"mem1.txt"});
}

void TestFileReplacement::keepsMode()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "old");
    QVERIFY(::chmod(native(dir.filePath("mem1.txt")).constData(), 0640) == 0);
    const Fd folder = openFolder(dir.path());
    struct stat info = {};
    {
        FileReplacement file(folder.get(), QStringLiteral("mem1.txt"), QString(), QStringLiteral("mem1.txt"));
        file.write("new");
        file.syncAndPutInPlace();
    }
    QVERIFY(::stat(native(dir.filePath("mem1.txt")).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestFileReplacement::createsAbsentFile()
{
    QTemporaryDir dir;
    const Fd folder = openFolder(dir.path());
    FileReplacement file(folder.get(), QStringLiteral("tot.cfg"), QString(), QStringLiteral("tot.cfg"));
    file.write("0");
    file.syncAndPutInPlace();
    QCOMPARE(fileBytes(dir.filePath("tot.cfg")), QByteArray("0"));
}

void TestFileReplacement::droppedReplacementLeavesNothing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("mem1.txt"), "old");
    const Fd folder = openFolder(dir.path());
    {
        FileReplacement file(folder.get(), QStringLiteral("mem1.txt"), QString(), QStringLiteral("mem1.txt"));
        file.write("new");
        QVERIFY(file.sync());
    }
    QCOMPARE(entries(dir.path()), QStringList{"mem1.txt"});
    QCOMPARE(fileBytes(dir.filePath("mem1.txt")), QByteArray("old"));
}

void TestFileReplacement::shortWriteLeavesNothing()
{
    // A child whose files may not grow past a few bytes, as on a full disk.
    QTemporaryDir dir;
    writeFile(dir.filePath("cfig.vtz"), "old");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const Fd folder = openFolder(dir.path());
        const QString message = errorOf([&] {
            FileReplacement file(folder.get(), QStringLiteral("cfig.vtz"), QString(), QStringLiteral("cfig.vtz"));
            file.write(QByteArray(10000, '0'));
        });
        _exit(message == QLatin1String("Stream write error") ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(entries(dir.path()), QStringList{"cfig.vtz"});
    QCOMPARE(fileBytes(dir.filePath("cfig.vtz")), QByteArray("old"));
}

void TestFileReplacement::refusesWhatItMustNotReplace_data()
{
    QTest::addColumn<Planted>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("linkedWhenRead"); // where the entry led when it was read
    QTest::newRow("FIFO") << Planted::Fifo << QString() << QString();
    QTest::newRow("folder") << Planted::Folder << QString() << QString();
    QTest::newRow("link, not read as one") << Planted::Link << "first.txt" << QString();
    QTest::newRow("link leading elsewhere than read") << Planted::Link << "first.txt" << "second.txt";
    QTest::newRow("dangling link") << Planted::Link << "nowhere" << QString();
}

void TestFileReplacement::refusesWhatItMustNotReplace()
{
    QFETCH(Planted, kind);
    QFETCH(QString, target);
    QFETCH(QString, linkedWhenRead);
    QTemporaryDir dir;
    writeFile(dir.filePath("first.txt"), "first");
    QVERIFY(plant(dir.filePath("mem2.txt"), kind, target));
    const QString linkedPath = linkedWhenRead.isEmpty() ? QString() : dir.filePath(linkedWhenRead);
    const Fd folder = openFolder(dir.path());
    QCOMPARE(errorOf([&] { FileReplacement(folder.get(), QStringLiteral("mem2.txt"), linkedPath, QStringLiteral("mem2.txt")); }),
             QStringLiteral("Cannot create file mem2.txt"));
    QCOMPARE(fileBytes(dir.filePath("first.txt")), QByteArray("first"));
}

void TestFileReplacement::linkIsWrittenThrough()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("synced"));
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString real = QDir(dir.filePath("synced")).canonicalPath() + QStringLiteral("/items.txt");
    writeFile(real, "old");
    QVERIFY(::symlink(native(real).constData(), native(dir.filePath("data/mem2.txt")).constData()) == 0);
    const Fd folder = openFolder(dir.filePath("data"));
    FileReplacement file(folder.get(), QStringLiteral("mem2.txt"), real, QStringLiteral("mem2.txt"));
    QVERIFY(file.inOtherFolder());
    file.write("new");
    file.syncAndPutInPlace();
    QCOMPARE(fileBytes(real), QByteArray("new"));
    QCOMPARE(QFileInfo(dir.filePath("data/mem2.txt")).symLinkTarget(), real);
    QCOMPARE(entries(dir.filePath("synced")), QStringList{"items.txt"});
}

void TestFileReplacement::recognisesOnlyItsOwnLeftovers_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("own") << ".mem1.txt.vivelta-Ab12Cd" << true;
    QTest::newRow("own, of a backup") << ".Hfood.txt.bak.vivelta-zzzzzz" << true;
    QTest::newRow("no mark") << ".mem1.txt.Ab12Cd" << false;
    QTest::newRow("no leading dot") << "mem1.txt.vivelta-Ab12Cd" << false;
    QTest::newRow("suffix too short") << ".mem1.txt.vivelta-Ab12C" << false;
    QTest::newRow("data file") << "mem1.txt" << false;
}

void TestFileReplacement::recognisesOnlyItsOwnLeftovers()
{
    QFETCH(QString, entry);
    QFETCH(bool, leftover);
    QCOMPARE(FileOps::isTemporaryName(entry), leftover);
}

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
