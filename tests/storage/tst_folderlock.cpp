#include "storage/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

class TestFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void oneHolderPerFolder();
    void lockDiesWithItsProcess();
    void missingFolderIsNobodys();
    void identityFollowsTheFolderNotThePath();
};

void TestFolderLock::oneHolderPerFolder()
{
    QTemporaryDir dir;
    auto first = std::make_unique<FolderLock>(dir.path());
    QVERIFY(first->tryLock());
    FolderLock second(dir.path());
    QVERIFY(!second.tryLock());
    first.reset();
    QVERIFY(second.tryLock());
    // No lock file left for the user to wonder about.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

void TestFolderLock::lockDiesWithItsProcess()
{
    QTemporaryDir dir;
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        FolderLock lock(dir.path());
        const char ok = lock.tryLock() ? 1 : 0;
        [[maybe_unused]] const auto written = ::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    char ok = 0;
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, char(1));
    {
        FolderLock lock(dir.path());
        QVERIFY(!lock.tryLock());
    }
    ::kill(child, SIGKILL);
    QCOMPARE(waitpid(child, nullptr, 0), child);
    FolderLock lock(dir.path());
    QVERIFY(lock.tryLock());
    ::close(ready[0]);
    ::close(ready[1]);
}

void TestFolderLock::missingFolderIsNobodys()
{
    // Its reads and writes report the missing folder; the lock does not stand in their way.
    QTemporaryDir dir;
    FolderLock lock(dir.filePath(QStringLiteral("absent")));
    QVERIFY(lock.tryLock());
}

// A later start finds the program holding the folder by this, whichever path either was given.
void TestFolderLock::identityFollowsTheFolderNotThePath()
{
    QTemporaryDir dir;
    QTemporaryDir other;
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QVERIFY(QFile::link(dir.filePath("data"), dir.filePath("link")));
    const FolderLock lock(dir.filePath("data"));
    QVERIFY(!lock.identity().isEmpty());
    QCOMPARE(FolderLock(dir.filePath("link")).identity(), lock.identity());
    QCOMPARE(FolderLock(dir.filePath("data/")).identity(), lock.identity());
    QVERIFY(FolderLock(other.path()).identity() != lock.identity());
    QVERIFY(FolderLock(dir.filePath("none")).identity().isEmpty());
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
