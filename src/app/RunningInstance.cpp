#include "RunningInstance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The answer a ring waits for.
constexpr char Raised = 'R';
// How long the holder waits for a caller's request once it has taken the call; the caller sends it
// as soon as it is connected, before the holder can take the call.
constexpr int RequestTimeoutMs = 500;

// The caller's request: a lone byte, or a plain raise from a caller that sent none.
RunningInstance::Request requestOf(int caller)
{
    pollfd waiting = {caller, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, RequestTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    char byte = 0;
    if (ready > 0 && ::recv(caller, &byte, 1, 0) == 1 && byte == char(RunningInstance::Request::Week))
        return RunningInstance::Request::Week;
    return RunningInstance::Request::Raise;
}

// An abstract address (a leading zero byte): it is no file, and it goes with its socket.
socklen_t addressFor(const QByteArray &name, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const size_t length = std::min(size_t(name.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.constData(), length);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Abstract names carry no permissions: only the user's own programs take part, on either side.
bool sameUser(int fd)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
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
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RunningInstance::listen(const QByteArray &name)
{
    if (m_fd >= 0 || name.isEmpty())
        return false;
    sockaddr_un address;
    const socklen_t length = addressFor(name, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        m_problem = error == EADDRINUSE ? takenBy(name)
                                        : QStringLiteral("A second start in this folder cannot reach this program: %1.")
                                              .arg(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RunningInstance::answer);
    return true;
}

QString RunningInstance::takenBy(const QByteArray &name)
{
    QString who = QStringLiteral("Another program");
    sockaddr_un address;
    const socklen_t length = addressFor(name, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0
        && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0)
        who = QStringLiteral("Another program (process %1 of user %2)").arg(peer.pid).arg(peer.uid);
    if (fd >= 0)
        ::close(fd);
    return QStringLiteral("%1 holds the name that a second start in this folder calls: such a start cannot bring "
                          "this window to the front, and says instead that Vivelta is already running.")
        .arg(who);
}

void RunningInstance::answer()
{
    bool raise = false;
    bool week = false;
    for (;;) {
        const int caller = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (sameUser(caller)) {
            const Request request = requestOf(caller);
            [[maybe_unused]] const auto written = ::send(caller, &Raised, 1, MSG_NOSIGNAL);
            (request == Request::Week ? week : raise) = true;
        }
        ::close(caller);
    }
    // Several rings at once bring each window forward once.
    if (raise)
        emit raiseRequested();
    if (week)
        emit weekRequested();
}

bool RunningInstance::ring(const QByteArray &name, int timeoutMs, Request request)
{
    if (name.isEmpty())
        return false;
    sockaddr_un address;
    const socklen_t length = addressFor(name, address);
    // Non-blocking, so that a holder too busy to take calls fails the connection at once instead
    // of holding it up for ever.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    const char asked = char(request);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 && sameUser(fd)
        && ::send(fd, &asked, 1, MSG_NOSIGNAL) == 1) {
        pollfd waiting = {fd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&waiting, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        char reply = 0;
        answered = ready > 0 && ::recv(fd, &reply, 1, 0) == 1 && reply == Raised;
    }
    ::close(fd);
    return answered;
}
