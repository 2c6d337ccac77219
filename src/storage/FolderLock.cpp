#include "storage/FolderLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

FolderLock::FolderLock(const QString &path)
    : m_folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

// A lock belongs to an open folder; its own open of the folder, not another name for the caller's.
FolderLock::FolderLock(int dirFd)
    : m_folder(dirFd < 0 ? -1 : ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

bool FolderLock::tryLock()
{
    if (!m_folder)
        return true;
    // flock belongs to this open folder: a second open of it, even in this process, is refused.
    int result;
    do {
        result = ::flock(m_folder.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

QByteArray FolderLock::identity() const
{
    struct stat st;
    if (!m_folder || ::fstat(m_folder.get(), &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev), 16) + '-' + QByteArray::number(quint64(st.st_ino), 16);
}
