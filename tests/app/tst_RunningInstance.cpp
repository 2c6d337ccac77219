#include "app/RunningInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The name for a folder identity that no other test or program uses.
QByteArray uniqueName(const char *what)
{
    return RunningInstance::nameFor(QByteArray("test-") + QByteArray::number(::getpid()) + '-' + what);
}

// Runs the listener's events on this thread while another thread does the work, as two programs
// would.
template<typename Work> auto whileAnswering(Work work)
{
    auto done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done.get();
}

bool ringAnswered(const QByteArray &name)
{
    return whileAnswering([&] { return RunningInstance::ring(name, 60000); });
}

// The runtime folder a test gives the program, and the temporary folder under which it makes its
// own when there is none; the test's environment comes back at the end.
class Folders
{
public:
    Folders(const QString &runtime, const QString &temporary)
        : m_runtime(qgetenv("XDG_RUNTIME_DIR"))
        , m_temporary(qgetenv("TMPDIR"))
    {
        set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        set("TMPDIR", QFile::encodeName(temporary));
    }
    ~Folders()
    {
        set("XDG_RUNTIME_DIR", m_runtime);
        set("TMPDIR", m_temporary);
    }

private:
    static void set(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_runtime;
    QByteArray m_temporary;
};

// The socket's address in the abstract namespace or at a path, as any program may give it.
socklen_t addressOf(const QByteArray &where, bool abstract, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), where.constData(), size_t(where.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + size_t(where.size()) + (abstract ? 0 : 1));
}

// Runs what in a child process as user 65534, telling its byte through a pipe once it is ready;
// the child goes on until it is killed.
struct OtherUser
{
    template<typename What> explicit OtherUser(What what)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            what(ready[1]);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        m_ready = ready[0];
    }
    ~OtherUser()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (m_ready >= 0)
            ::close(m_ready);
    }
    // The byte the child told, or -1 when it ended first.
    int told() const
    {
        char byte = 0;
        return m_ready >= 0 && ::read(m_ready, &byte, 1) == 1 ? byte : -1;
    }
    pid_t pid = -1;

private:
    int m_ready = -1;
};

void tell(int fd, char byte)
{
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

// One request line sent as it stands, and all the holder answers before it closes.
QByteArray exchange(const QString &path, const QByteArray &line)
{
    return whileAnswering([&] {
        sockaddr_un address;
        const socklen_t length = addressOf(QFile::encodeName(path), false, address);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QByteArray answer;
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size()) {
            char buffer[256];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                answer.append(buffer, n);
        }
        ::close(fd);
        return answer;
    });
}

} // namespace

class TestRunningInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ringBringsTheHolderForward();
    void ringWithNoHolderIsUnanswered();
    void nameIsTheUsersAndTheFolders();
    void ringReachesOnlyItsFolder();
    void busyHolderLeavesRingUnanswered();
    void oneHolderPerFolder();
    void nameGoesWithTheHolder();
    void otherUsersRingIsRefused();
    void requestIsOneLineAndAnswerAnOkLine_data();
    void requestIsOneLineAndAnswerAnOkLine();
    void weekStateIsAnsweredOnceSet();
    void socketIsInTheRuntimeFolder();
    void socketLeftByAKilledHolderIsReplaced();
    void ownFolderWhenThereIsNoRuntimeFolder();
    void runtimeFolderOthersMayEnterIsPassedOver();
    void anotherUserCannotTakeTheName();
    void floodFromAnotherUserNeverStopsARing();
    void ownFolderTakenByAnotherUserIsTold();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Folders> m_folders;
};

void TestRunningInstance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("runtime")));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("tmp")));
    QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Other users may enter the test's folder, as they may enter /run/user and /tmp.
    QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("tmp"))).constData(), 01777) == 0);
    m_folders
        = std::make_unique<Folders>(m_dir.filePath(QStringLiteral("runtime")), m_dir.filePath(QStringLiteral("tmp")));
}

void TestRunningInstance::cleanupTestCase()
{
    m_folders.reset();
}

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

// Another user's process, ringing the holder's very name, must neither raise the window nor be
// told that it did.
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

void TestRunningInstance::requestIsOneLineAndAnswerAnOkLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("raised");
    QTest::addColumn<int>("weekOpened");
    QTest::newRow("raise") << QByteArray("raise\n") << QByteArray("ok\n") << 1 << 0;
    QTest::newRow("week") << QByteArray("week\n") << QByteArray("ok\n") << 0 << 1;
    // Asked before the holder has the week to tell: nothing after the ok line, and nothing raised.
    QTest::newRow("week state, none yet") << QByteArray("week-state\n") << QByteArray("ok\n") << 0 << 0;
    // Arguments after the word are the request's own; these two have none to read.
    QTest::newRow("with arguments") << QByteArray("raise now\n") << QByteArray("ok\n") << 1 << 0;
    // A later version's request, asked of this one.
    QTest::newRow("unknown word") << QByteArray("remind\n") << QByteArray("unknown\n") << 0 << 0;
    QTest::newRow("a word's beginning") << QByteArray("r\n") << QByteArray("unknown\n") << 0 << 0;
    QTest::newRow("no line end") << QByteArray("raise") << QByteArray() << 0 << 0;
    QTest::newRow("too long") << QByteArray("raise ") + QByteArray(300, 'x') + '\n' << QByteArray() << 0 << 0;
}

void TestRunningInstance::requestIsOneLineAndAnswerAnOkLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);
    QFETCH(int, raised);
    QFETCH(int, weekOpened);
    const QByteArray name = uniqueName("line");
    RunningInstance holder;
    QVERIFY(holder.listen(name));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    QSignalSpy week(&holder, &RunningInstance::weekRequested);
    QCOMPARE(exchange(m_dir.filePath(QStringLiteral("runtime/")) + QString::fromLatin1(name), line), answer);
    QCOMPARE(raise.size(), raised);
    QCOMPARE(week.size(), weekOpened);
}

void TestRunningInstance::weekStateIsAnsweredOnceSet()
{
    const QByteArray name = uniqueName("state");
    RunningInstance holder;
    QVERIFY(holder.listen(name));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    QSignalSpy week(&holder, &RunningInstance::weekRequested);
    QByteArray told = "health 0 0 1 0 0 0 0 1\n";
    holder.setAnswer(RunningInstance::Request::WeekState, [&told] { return told; });
    const auto ask = [&] {
        return whileAnswering([&] { return RunningInstance::call(name, 60000, RunningInstance::Request::WeekState); });
    };
    QCOMPARE(ask(), std::optional<QByteArray>("health 0 0 1 0 0 0 0 1\n"));
    // Asked again, the week as it stands then.
    told = "health 0 0 2 0 0 0 0 2\n";
    QCOMPARE(ask(), std::optional<QByteArray>("health 0 0 2 0 0 0 0 2\n"));
    // Never more than a caller reads.
    told = QByteArray(RunningInstance::AnswerLimit + 1, 'x');
    QCOMPARE(ask(), std::optional<QByteArray>(QByteArray()));
    QCOMPARE(raise.size(), 0);
    QCOMPARE(week.size(), 0);
}

// The socket is a file in the user's runtime folder, gone with the holder that ends.
void TestRunningInstance::socketIsInTheRuntimeFolder()
{
    const QString path
        = m_dir.filePath(QStringLiteral("runtime/vivelta-%1-test-%2-file").arg(::getuid()).arg(::getpid()));
    {
        RunningInstance holder;
        QVERIFY(holder.listen(uniqueName("file")));
        struct stat info = {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
        QVERIFY(S_ISSOCK(info.st_mode));
    }
    QVERIFY(!QFileInfo::exists(path));
}

// A holder killed in any way leaves its socket, which no longer answers: the next holder of the
// folder takes its place.
void TestRunningInstance::socketLeftByAKilledHolderIsReplaced()
{
    const QByteArray name = uniqueName("killed");
    const QString path = m_dir.filePath(QStringLiteral("runtime/")) + QString::fromLatin1(name);
    sockaddr_un address;
    const socklen_t length = addressOf(QFile::encodeName(path), false, address);
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(::bind(left, reinterpret_cast<sockaddr *>(&address), length) == 0);
    ::close(left);
    QVERIFY(!RunningInstance::ring(name, 1000));
    RunningInstance holder;
    QVERIFY(holder.listen(name));
    QVERIFY(ringAnswered(name));
}

// Without a runtime folder (su, a service), the program makes one of its own for the user alone
// in the temporary folder, and narrows one of the user's that others may enter.
void TestRunningInstance::ownFolderWhenThereIsNoRuntimeFolder()
{
    if (QFileInfo::exists(QStringLiteral("/run/user/%1").arg(::geteuid())))
        QSKIP("this user has a session folder in /run/user");
    const Folders folders(QString(), m_dir.filePath(QStringLiteral("tmp")));
    const QString own = m_dir.filePath(QStringLiteral("tmp/vivelta-%1").arg(::geteuid()));
    for (const mode_t mode : {mode_t(0), mode_t(0755)}) {
        if (mode) {
            QVERIFY(::mkdir(QFile::encodeName(own).constData(), mode) == 0);
            QVERIFY(::chmod(QFile::encodeName(own).constData(), mode) == 0);
        }
        {
            RunningInstance holder;
            QVERIFY(holder.listen(uniqueName("own")));
            QVERIFY(ringAnswered(uniqueName("own")));
            struct stat info = {};
            QVERIFY(::lstat(QFile::encodeName(own).constData(), &info) == 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
        }
        // The socket went with its holder.
        QVERIFY(::rmdir(QFile::encodeName(own).constData()) == 0);
    }
}

void TestRunningInstance::runtimeFolderOthersMayEnterIsPassedOver()
{
    if (QFileInfo::exists(QStringLiteral("/run/user/%1").arg(::geteuid())))
        QSKIP("this user has a session folder in /run/user");
    QTemporaryDir open;
    QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0755) == 0);
    const Folders folders(open.path(), m_dir.filePath(QStringLiteral("tmp")));
    const QString own = m_dir.filePath(QStringLiteral("tmp/vivelta-%1").arg(::geteuid()));
    {
        RunningInstance holder;
        QVERIFY(holder.listen(uniqueName("open")));
        QVERIFY(ringAnswered(uniqueName("open")));
        QVERIFY(QDir(open.path()).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(QFileInfo::exists(own + u'/' + QString::fromLatin1(uniqueName("open"))));
    }
    QVERIFY(::rmdir(QFile::encodeName(own).constData()) == 0);
}

// Another user can take neither the name in the runtime folder, where he may not enter, nor the one
// in the abstract namespace that earlier versions listened on, which no start calls any more.
void TestRunningInstance::anotherUserCannotTakeTheName()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    const QByteArray name = uniqueName("taken");
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("runtime/"))) + name;
    const OtherUser squatter([&](int ready) {
        sockaddr_un address;
        const int inFolder = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool tookPath
            = ::bind(inFolder, reinterpret_cast<sockaddr *>(&address), addressOf(path, false, address)) == 0;
        const int abstract = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool tookAbstract
            = ::bind(abstract, reinterpret_cast<sockaddr *>(&address), addressOf(name, true, address)) == 0
            && ::listen(abstract, 4) == 0;
        tell(ready, tookPath ? 'p' : tookAbstract ? 'a' : '-');
    });
    QCOMPARE(squatter.told(), int('a'));
    RunningInstance holder;
    QVERIFY(holder.listen(name));
    QCOMPARE(holder.problem(), QString());
    QVERIFY(ringAnswered(name));
}

// Another user who calls the name over and over, from many processes, fills no queue of the
// holder's: he cannot reach it at all, and every ring of the owner's is answered. (Through the
// abstract name of earlier versions, such a flood made 2 rings in 5 fail.)
void TestRunningInstance::floodFromAnotherUserNeverStopsARing()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    const QByteArray name = uniqueName("flood");
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("runtime/"))) + name;
    RunningInstance holder;
    QVERIFY(holder.listen(name));
    QSignalSpy raise(&holder, &RunningInstance::raiseRequested);
    std::vector<std::unique_ptr<OtherUser>> flood;
    for (int i = 0; i < 4; ++i) {
        flood.push_back(std::make_unique<OtherUser>([&](int ready) {
            tell(ready, 'f');
            for (;;) {
                sockaddr_un address;
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (::connect(fd, reinterpret_cast<sockaddr *>(&address), addressOf(path, false, address)) == 0)
                    ::_exit(3); // reached the holder
                ::close(fd);
                // Where earlier versions listened, with no permissions to keep anyone out.
                const int abstract = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(abstract, reinterpret_cast<sockaddr *>(&address), addressOf(name, true, address));
                ::close(abstract);
            }
        }));
        QCOMPARE(flood.back()->told(), int('f'));
    }
    for (int ring = 0; ring < 20; ++ring)
        QVERIFY2(ringAnswered(name), qPrintable(QStringLiteral("ring %1").arg(ring)));
    QVERIFY(raise.size() >= 1);
    for (const auto &flooder : flood) {
        int status = 0;
        QCOMPARE(::waitpid(flooder->pid, &status, WNOHANG), 0); // still flooding, never got in
    }
}

// The folder the program would make in the temporary folder, made first by another user, is not
// used: the holder says so, and a second start fails safe.
void TestRunningInstance::ownFolderTakenByAnotherUserIsTold()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    if (QFileInfo::exists(QStringLiteral("/run/user/%1").arg(::geteuid())))
        QSKIP("this user has a session folder in /run/user");
    const Folders folders(QString(), m_dir.filePath(QStringLiteral("tmp")));
    const QString own = m_dir.filePath(QStringLiteral("tmp/vivelta-%1").arg(::geteuid()));
    const OtherUser squatter(
        [&](int ready) { tell(ready, ::mkdir(QFile::encodeName(own).constData(), 0777) == 0 ? 'm' : '-'); });
    QCOMPARE(squatter.told(), int('m'));
    RunningInstance holder;
    QVERIFY(!holder.listen(uniqueName("squatted")));
    QCOMPARE(holder.problem(),
             QStringLiteral("A second start in this folder cannot reach this program: no folder that only you may "
                            "enter can hold its socket (%1 belongs to user 65534).")
                 .arg(own));
    QVERIFY(!RunningInstance::ring(uniqueName("squatted"), 1000));
    QVERIFY(::rmdir(QFile::encodeName(own).constData()) == 0);
}

QTEST_GUILESS_MAIN(TestRunningInstance)
#include "tst_RunningInstance.moc"
