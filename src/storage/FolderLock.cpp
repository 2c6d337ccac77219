#include "storage/FolderLock.h"

#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString FolderLock::FileName = QStringLiteral(".vivelta-lock");

namespace {

const char *const LockName = ".vivelta-lock";

QString cannotLock(const QString &why)
{
    return QStringLiteral("Vivelta cannot lock the data folder: %1.").arg(why);
}

} // namespace

FolderLock::FolderLock(const QString &path)
    : m_folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

// A lock belongs to an open folder; its own open of the folder, not another name for the caller's.
FolderLock::FolderLock(int dirFd)
    : m_folder(dirFd < 0 ? -1 : ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderLock::~FolderLock()
{
    if (m_lock && isStillInPlace(m_lock.get()))
        ::unlinkat(m_folder.get(), LockName, 0);
}

bool FolderLock::tryLock()
{
    if (!m_folder || m_lock)
        return true;
    m_problem.clear();
    // A holder that ends removes the file it locked; a start that locked that file meanwhile
    // looks again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        switch (this->attempt()) {
        case Outcome::Locked:
            return true;
        case Outcome::Held:
        case Outcome::Refused:
            return false;
        case Outcome::Retry:
            break;
        }
    }
    return false;
}

FolderLock::Outcome FolderLock::attempt()
{
    Fd fd = openLockFile();
    if (!fd) {
        const int error = errno;
        struct stat info = {};
        const bool exists = ::fstatat(m_folder.get(), LockName, &info, AT_SYMLINK_NOFOLLOW) == 0;
        // The user may not make a file here, and no lock file stands: no program can be writing.
        if (error == EROFS || (error == EACCES && !exists))
            return Outcome::Locked;
        if (error == EACCES && info.st_uid != ::geteuid())
            m_problem = cannotLock(QStringLiteral("its lock file %1 belongs to another user; remove it if no "
                                                  "Vivelta of theirs uses the folder")
                                       .arg(FileName));
        else if (error == ELOOP || error == EISDIR || error == ENXIO)
            m_problem = cannotLock(QStringLiteral("%1 is not a regular file; remove it if it is nothing of yours")
                                       .arg(FileName));
        else
            m_problem = cannotLock(QStringLiteral("%1: %2").arg(FileName, FileErrors::reasonOf(error)));
        return Outcome::Refused;
    }
    struct stat info = {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_problem = cannotLock(QStringLiteral("%1 is not a regular file; remove it if it is nothing of yours")
                                   .arg(FileName));
        return Outcome::Refused;
    }
    // Root may lock what is there, as it may open anything; anyone else only a file of his own.
    if (::geteuid() != 0 && info.st_uid != ::geteuid()) {
        m_problem = cannotLock(QStringLiteral("its lock file %1 belongs to another user; remove it if no "
                                              "Vivelta of theirs uses the folder")
                                   .arg(FileName));
        return Outcome::Refused;
    }
    if (info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0600)
        ::fchmod(fd.get(), 0600);
    int result;
    do {
        result = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return Outcome::Held;
    if (!isStillInPlace(fd.get()))
        return Outcome::Retry;
    m_lock = std::move(fd);
    return Outcome::Locked;
}

Fd FolderLock::openLockFile()
{
    // Never through a link, never blocking on a FIFO, and made for the user alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Fd fd(::openat(m_folder.get(), LockName,
                       O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        if (fd || errno != EACCES)
            return fd;
        // The user's own file, which he took his read permission from.
        struct stat info = {};
        if (::fstatat(m_folder.get(), LockName, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || ::fchmodat(m_folder.get(), LockName, 0600, 0) != 0) {
            errno = EACCES;
            return fd;
        }
    }
    return Fd();
}

bool FolderLock::isHeldByAnother() const
{
    if (!m_folder || m_lock)
        return false;
    const Fd fd(::openat(m_folder.get(), LockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    int result;
    do {
        result = ::flock(fd.get(), LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd.get(), LOCK_UN);
    return false;
}

bool FolderLock::isStillInPlace(int fd) const
{
    struct stat locked = {};
    struct stat inPlace = {};
    return ::fstat(fd, &locked) == 0
        && ::fstatat(m_folder.get(), LockName, &inPlace, AT_SYMLINK_NOFOLLOW) == 0
        && locked.st_dev == inPlace.st_dev && locked.st_ino == inPlace.st_ino;
}

QByteArray FolderLock::identity() const
{
    struct stat st;
    if (!m_folder || ::fstat(m_folder.get(), &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev), 16) + '-' + QByteArray::number(quint64(st.st_ino), 16);
}
