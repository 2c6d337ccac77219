#include "RunningInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long the holder gives a caller to send its request and take the answer; the caller sends
// the request as soon as it is connected, before the holder can take the call.
constexpr int CallerTimeoutMs = 500;

struct RequestWord
{
    RunningInstance::Request request;
    const char *word;
};
constexpr RequestWord Words[] = {
    {RunningInstance::Request::Raise, "raise"},
    {RunningInstance::Request::Week, "week"},
    {RunningInstance::Request::WeekState, "week-state"},
};

QByteArray wordOf(RunningInstance::Request request)
{
    for (const RequestWord &entry : Words) {
        if (entry.request == request)
            return entry.word;
    }
    return QByteArray();
}

std::optional<RunningInstance::Request> requestNamed(const QByteArray &word)
{
    for (const RequestWord &entry : Words) {
        if (word == entry.word)
            return entry.request;
    }
    return std::nullopt;
}

// A folder the socket may be in; the program makes only the last, in a folder anyone may write.
struct Place
{
    QByteArray path;
    bool own;
};

QList<Place> places()
{
    QList<Place> found;
    const auto add = [&found](const QByteArray &path, bool own) {
        for (const Place &place : std::as_const(found)) {
            if (place.path == path)
                return;
        }
        found.append({path, own});
    };
    const QByteArray uid = QByteArray::number(::geteuid());
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); runtime.startsWith('/'))
        add(runtime, false);
    // The session's folder also when it is not in this program's environment (su, sudo).
    add("/run/user/" + uid, false);
    add(QFile::encodeName(QDir::tempPath()) + "/vivelta-" + uid, true);
    return found;
}

// The folder, open, when only this user may enter it, else why not (nothing for a session folder
// that does not exist): the folder itself is checked once open, so that nobody can swap it after.
Fd openPrivate(const Place &place, bool create, QString &whyNot)
{
    const QString path = QFile::decodeName(place.path);
    if (create && place.own && ::mkdir(place.path.constData(), 0700) != 0 && errno != EEXIST) {
        whyNot = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return Fd();
    }
    Fd folder(::open(place.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.own ? O_NOFOLLOW : 0)));
    struct stat info = {};
    if (!folder || ::fstat(folder.get(), &info) != 0) {
        // A session folder that is missing is no news; only a doubtful one is.
        if (place.own || errno != ENOENT)
            whyNot = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return Fd();
    }
    if (info.st_uid != ::geteuid()) {
        whyNot = QStringLiteral("%1 belongs to user %2").arg(path).arg(info.st_uid);
        return Fd();
    }
    // Only the user can have widened a folder of his own: the program narrows its own again.
    if ((info.st_mode & 077) != 0 && (!place.own || ::fchmod(folder.get(), 0700) != 0)) {
        whyNot = QStringLiteral("other users may enter %1").arg(path);
        return Fd();
    }
    return folder;
}

// The socket's address through the open folder, however long the folder's path is.
socklen_t addressIn(int folder, const QByteArray &entry, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(folder) + '/' + entry;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return 0;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()) + 1);
}

// Only the user's own programs take part, on either side: root may enter any folder.
bool sameUser(int fd)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd waiting = {fd, events, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n == 0 || (errno != EINTR && (errno != EAGAIN || !waitFor(fd, POLLOUT, deadline))))
            return false;
    }
    return true;
}

// What the other side sends until it closes, or, when untilLine is set, up to its first "\n";
// false past limit bytes, on an error or at the deadline.
bool receive(int fd, qsizetype limit, bool untilLine, const QDeadlineTimer &deadline, QByteArray &bytes)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return !untilLine;
        if (n < 0) {
            if (errno != EINTR && (errno != EAGAIN || !waitFor(fd, POLLIN, deadline)))
                return false;
            continue;
        }
        bytes.append(buffer, n);
        if (bytes.size() > limit)
            return false;
        if (untilLine && bytes.contains('\n'))
            return true;
    }
}

// The program that answers at the address, named for a message; empty when none does.
QString holderAt(const sockaddr_un &address, socklen_t length)
{
    const Fd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe)
        return QString();
    if (::connect(probe.get(), reinterpret_cast<const sockaddr *>(&address), length) != 0)
        return errno == EAGAIN ? QStringLiteral("Another program") : QString(); // busy, or nobody
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (::getsockopt(probe.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return QStringLiteral("Another program");
    return QStringLiteral("Another program (process %1 of user %2)").arg(peer.pid).arg(peer.uid);
}

QString cannotBeReached(const QString &why)
{
    return QStringLiteral("A second start in this folder cannot reach this program: %1.").arg(why);
}

} // namespace

QByteArray RunningInstance::nameFor(const QByteArray &folderIdentity)
{
    if (folderIdentity.isEmpty())
        return QByteArray();
    return "vivelta-" + QByteArray::number(::getuid()) + '-' + folderIdentity;
}

RunningInstance::RunningInstance(QObject *parent)
    : QObject(parent)
{
}

RunningInstance::~RunningInstance()
{
    delete m_notifier;
    struct stat info = {};
    if (m_socket && ::fstatat(m_folder.get(), m_entry.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlinkat(m_folder.get(), m_entry.constData(), 0);
}

bool RunningInstance::listen(const QByteArray &name)
{
    if (m_socket || name.isEmpty() || name.contains('/'))
        return false;
    QStringList whyNot;
    Fd folder;
    for (const Place &place : places()) {
        QString why;
        folder = openPrivate(place, true, why);
        if (folder)
            break;
        if (!why.isEmpty())
            whyNot << why;
    }
    if (!folder) {
        m_problem = cannotBeReached(QStringLiteral("no folder that only you may enter can hold its socket (%1)")
                                        .arg(whyNot.join(QStringLiteral("; "))));
        return false;
    }
    sockaddr_un address;
    const socklen_t length = addressIn(folder.get(), name, address);
    if (length == 0)
        return false;
    if (const QString holder = holderAt(address, length); !holder.isEmpty()) {
        m_problem = QStringLiteral("%1 holds the name that a second start in this folder calls: such a start cannot "
                                   "bring this window to the front, and says instead that Vivelta is already running.")
                        .arg(holder);
        return false;
    }
    // What a killed holder left behind answers nobody; only a socket is ever taken for it.
    struct stat info = {};
    if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(info.st_mode))
        ::unlinkat(folder.get(), name.constData(), 0);
    Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket || ::bind(socket.get(), reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(socket.get(), 16) != 0
        || ::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        m_problem = cannotBeReached(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_folder = std::move(folder);
    m_entry = name;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_socket = std::move(socket);
    m_notifier = new QSocketNotifier(m_socket.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RunningInstance::answer);
    return true;
}

void RunningInstance::setAnswer(Request request, std::function<QByteArray()> answer)
{
    m_answers[request] = std::move(answer);
}

QByteArray RunningInstance::answerTo(Request request) const
{
    const auto found = m_answers.find(request);
    if (found == m_answers.end() || !found->second)
        return QByteArray();
    // Never more than a caller reads.
    QByteArray answer = found->second();
    return answer.size() <= AnswerLimit ? answer : QByteArray();
}

void RunningInstance::answer()
{
    bool raise = false;
    bool week = false;
    for (;;) {
        const Fd caller(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!caller) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!sameUser(caller.get()))
            continue;
        const QDeadlineTimer deadline(CallerTimeoutMs);
        QByteArray line;
        if (!receive(caller.get(), RequestLimit, true, deadline, line))
            continue;
        line.truncate(line.indexOf('\n'));
        const qsizetype space = line.indexOf(' ');
        const std::optional<Request> request = requestNamed(space < 0 ? line : line.left(space));
        if (!request) {
            sendAll(caller.get(), "unknown\n", deadline);
            continue;
        }
        sendAll(caller.get(), "ok\n" + answerTo(*request), deadline);
        if (*request == Request::Raise)
            raise = true;
        else if (*request == Request::Week)
            week = true;
    }
    // Several calls at once bring each window forward once.
    if (raise)
        emit raiseRequested();
    if (week)
        emit weekRequested();
}

std::optional<QByteArray> RunningInstance::call(const QByteArray &name, int timeoutMs, Request request)
{
    if (name.isEmpty() || name.contains('/'))
        return std::nullopt;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (const Place &place : places()) {
        QString whyNot;
        const Fd folder = openPrivate(place, false, whyNot);
        sockaddr_un address;
        const socklen_t length = folder ? addressIn(folder.get(), name, address) : 0;
        // Non-blocking, so that a holder too busy to take calls fails the connection at once
        // instead of holding it up for ever.
        const Fd fd(length ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1);
        if (!fd || ::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), length) != 0 || !sameUser(fd.get()))
            continue;
        QByteArray answer;
        if (!sendAll(fd.get(), wordOf(request) + '\n', deadline)
            || !receive(fd.get(), AnswerLimit + 3, false, deadline, answer) || !answer.startsWith("ok\n"))
            return std::nullopt;
        return answer.mid(3);
    }
    return std::nullopt;
}

bool RunningInstance::ring(const QByteArray &name, int timeoutMs, Request request)
{
    return call(name, timeoutMs, request).has_value();
}
