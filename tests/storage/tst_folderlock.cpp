#include "storage/FolderLock.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

class TestFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void oneHolderPerFolder();
    void lockDiesWithItsProcess();
    void holderIsToldWithoutATrace();
    void missingFolderIsNobodys();
    void identityFollowsTheFolderNotThePath();
    void lockFileIsTheUsersAlone();
    void anotherUserCannotLockTheFolder();
    void lockFileOfAnotherUserIsRefusedAndNamed();
    void whatIsNoFileIsRefusedAndLeftAlone();
};

void TestFolderLock::oneHolderPerFolder()
{
    QTemporaryDir dir;
    {
        auto first = std::make_unique<FolderLock>(dir.path());
        QVERIFY(first->tryLock());
        FolderLock second(dir.path());
        QVERIFY(!second.tryLock());
        QCOMPARE(second.problem(), QString());
        first.reset();
        QVERIFY(second.tryLock());
    }
    // No lock file left for the user to wonder about once the holder has ended.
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

// A reminder asks whether a program holds the folder; asking makes no file and keeps nobody out.
void TestFolderLock::holderIsToldWithoutATrace()
{
    QTemporaryDir dir;
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const FolderLock asker(dir.path());
    QVERIFY(!asker.isHeldByAnother());
    QCOMPARE(entries(), QStringList());
    {
        FolderLock holder(dir.path());
        QVERIFY(holder.tryLock());
        QVERIFY(asker.isHeldByAnother());
        QVERIFY(!holder.isHeldByAnother());
    }
    // A lock file a killed holder left locks nothing.
    QFile left(dir.filePath(FolderLock::FileName));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    QVERIFY(!asker.isHeldByAnother());
    FolderLock next(dir.path());
    QVERIFY(next.tryLock());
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

namespace {

// Runs step in a child process as user 65534 and returns its exit code.
int asAnotherUser(const std::function<int()> &step)
{
    const pid_t child = fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(step());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct stat lstatOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

void TestFolderLock::lockFileIsTheUsersAlone()
{
    QTemporaryDir dir;
    FolderLock lock(dir.path());
    QVERIFY(lock.tryLock());
    const struct stat info = lstatOf(dir.filePath(FolderLock::FileName));
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    QCOMPARE(info.st_uid, ::geteuid());
}

// The data folder, made under umask 022, may be read by everyone. Another user who locks the
// folder itself, as earlier versions did, or tries to make a lock file of his own keeps nobody out.
void TestFolderLock::anotherUserCannotLockTheFolder()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        // The lock earlier versions took, on the folder itself; and a lock file of his own.
        const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        const bool folderLocked = folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0;
        const bool fileMade = ::open(QFile::encodeName(dir.filePath(FolderLock::FileName)).constData(),
                                     O_RDONLY | O_CREAT, 0600) >= 0;
        const char held = folderLocked && !fileMade ? 1 : 0;
        [[maybe_unused]] const auto written = ::write(ready[1], &held, 1);
        for (;;)
            ::pause();
    }
    const auto end = qScopeGuard([&] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    });
    char held = 0;
    QCOMPARE(::read(ready[0], &held, 1), ssize_t(1));
    QCOMPARE(held, char(1)); // he holds the folder, and could make no file in it
    FolderLock lock(dir.path());
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.problem(), QString());
}

// A lock file the user may not open (left by root's program, killed) is not his to hold or
// remove: he is told what it is.
void TestFolderLock::lockFileOfAnotherUserIsRefusedAndNamed()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    QTemporaryDir dir;
    QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534) == 0);
    QFile file(dir.filePath(FolderLock::FileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(::chmod(QFile::encodeName(file.fileName()).constData(), 0600) == 0);
    QCOMPARE(asAnotherUser([&] {
                 FolderLock lock(dir.path());
                 return !lock.tryLock()
                         && lock.problem()
                             == QStringLiteral("Vivelta cannot lock the data folder: its lock file .vivelta-lock "
                                               "belongs to another user; remove it if no Vivelta of theirs uses the "
                                               "folder.")
                     ? 0
                     : 1;
             }),
             0);
    QCOMPARE(lstatOf(file.fileName()).st_uid, uid_t(0));
}

void TestFolderLock::whatIsNoFileIsRefusedAndLeftAlone()
{
    QTemporaryDir dir;
    const QString lockFile = dir.filePath(FolderLock::FileName);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), lockFile));
    {
        FolderLock lock(dir.path());
        QVERIFY(!lock.tryLock());
        QCOMPARE(lock.problem(), QStringLiteral("Vivelta cannot lock the data folder: .vivelta-lock is not a regular "
                                                "file; remove it if it is nothing of yours."));
    }
    QVERIFY(QFileInfo(lockFile).isSymLink());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
