#include "app/RunningInstance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The name for a folder identity that no other test or program uses.
QByteArray uniqueName(const char *what)
{
    return RunningInstance::nameFor(QByteArray("test-") + QByteArray::number(::getpid()) + '-' + what);
}

// Rings from another thread while this one runs the listener's events, as two programs would.
bool ringAnswered(const QByteArray &name)
{
    std::future<bool> rung = std::async(std::launch::async, [&] { return RunningInstance::ring(name, 60000); });
    while (rung.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return rung.get();
}

} // namespace

class TestRunningInstance : public QObject
{
    Q_OBJECT

private slots:
    void ringBringsTheHolderForward();
    void ringWithNoHolderIsUnanswered();
    void nameIsTheUsersAndTheFolders();
    void ringReachesOnlyItsFolder();
    void busyHolderLeavesRingUnanswered();
    void oneHolderPerFolder();
    void nameGoesWithTheHolder();
    void otherUsersRingIsRefused();
    void nameTakenByAnotherUserIsTold();
};

void TestRunningInstance::ringBringsTheHolderForward()
{
    RunningInstance holder;
    QVERIFY(holder.listen(uniqueName("forward")));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    QVERIFY(ringAnswered(uniqueName("forward")));
    QCOMPARE(raise.size(), 1);
    QVERIFY(ringAnswered(uniqueName("forward")));
    QCOMPARE(raise.size(), 2);
}

void TestRunningInstance::ringWithNoHolderIsUnanswered()
{
    QVERIFY(!RunningInstance::ring(uniqueName("nobody"), 60000));
    QVERIFY(!RunningInstance::ring(QByteArray(), 60000));
}

// Each user has names of their own for the same folder; a folder that cannot be opened has none.
void TestRunningInstance::nameIsTheUsersAndTheFolders()
{
    QCOMPARE(RunningInstance::nameFor("803-1f2a"), "vivelta-" + QByteArray::number(::getuid()) + "-803-1f2a");
    QVERIFY(RunningInstance::nameFor(QByteArray()).isEmpty());
}

void TestRunningInstance::ringReachesOnlyItsFolder()
{
    RunningInstance holder;
    QVERIFY(holder.listen(uniqueName("one")));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    QVERIFY(!RunningInstance::ring(uniqueName("two"), 60000));
    QCoreApplication::processEvents();
    QCOMPARE(raise.size(), 0);
}

// A holder whose event loop does not run (busy saving) cannot answer; the ring gives up rather
// than wait for ever.
void TestRunningInstance::busyHolderLeavesRingUnanswered()
{
    RunningInstance holder;
    QVERIFY(holder.listen(uniqueName("busy")));
    QVERIFY(!RunningInstance::ring(uniqueName("busy"), 0));
}

void TestRunningInstance::oneHolderPerFolder()
{
    RunningInstance first;
    RunningInstance second;
    QVERIFY(first.listen(uniqueName("once")));
    QVERIFY(!second.listen(uniqueName("once")));
    QVERIFY(!first.listen(uniqueName("again")));
    QVERIFY(!second.listen(QByteArray()));
}

// No file is left behind: a new holder can take the name as soon as the old one is gone.
void TestRunningInstance::nameGoesWithTheHolder()
{
    {
        RunningInstance holder;
        QVERIFY(holder.listen(uniqueName("gone")));
    }
    QVERIFY(!RunningInstance::ring(uniqueName("gone"), 60000));
    RunningInstance next;
    QVERIFY(next.listen(uniqueName("gone")));
}

// The name carries no permissions, so another user's process can connect: it must neither raise
// the window nor be told that it did.
void TestRunningInstance::otherUsersRingIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to ring as another user");
    RunningInstance holder;
    const QByteArray name = uniqueName("foreign");
    QVERIFY(holder.listen(name));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The holder's very name, rung as user 65534.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(RunningInstance::ring(name, 60000) ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(raise.size(), 0);
}

// The name carries no permissions, so another user can take it before the program does: the
// program says who holds it, and a second start, which rings that stranger, still fails safe.
void TestRunningInstance::nameTakenByAnotherUserIsTold()
{
    if (::geteuid() != 0)
        QSKIP("needs root to take the name as another user");
    const QByteArray name = uniqueName("taken");
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The name in the abstract namespace, as any program may take it.
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const char taken = ::bind(fd, reinterpret_cast<sockaddr *>(&address),
                                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()))) == 0
                && ::listen(fd, 4) == 0
            ? 1
            : 0;
        [[maybe_unused]] const auto written = ::write(ready[1], &taken, 1);
        for (;;)
            ::pause();
    }
    char taken = 0;
    QCOMPARE(::read(ready[0], &taken, 1), ssize_t(1));
    QCOMPARE(taken, char(1));
    RunningInstance holder;
    QVERIFY(!holder.listen(name));
    QCOMPARE(holder.problem(),
             QStringLiteral("Another program (process %1 of user 65534) holds the name that a second start in this "
                            "folder calls: such a start cannot bring this window to the front, and says instead that "
                            "Vivelta is already running.")
                 .arg(child));
    QVERIFY(!RunningInstance::ring(name, 1000));
    ::kill(child, SIGKILL);
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
}

QTEST_GUILESS_MAIN(TestRunningInstance)
#include "tst_RunningInstance.moc"
