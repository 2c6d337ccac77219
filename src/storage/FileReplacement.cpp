#include "storage/FileReplacement.h"

#include "model/AppError.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using FileErrors::cannotCreate;
using FileErrors::reasonOf;
using FileErrors::streamWriteError;

using FileOps::native;

FileReplacement::FileReplacement(int dirFd, const QString &entry, const QString &linkedPath, const QString &name)
    : m_dirFd(dirFd)
    , m_entry(entry)
    , m_name(name)
{
    if (dirFd < 0)
        throw cannotCreate(name, QStringLiteral("the data folder could not be opened"));
    if (!FileOps::statEntry(dirFd, entry, m_current)) {
        if (errno != ENOENT)
            throw cannotCreate(name, reasonOf(errno));
        return;
    }
    m_like = m_current;
    if (S_ISREG(m_current.st_mode)) {
        refuseUnlessWritable();
        return;
    }
    const Fd link(S_ISLNK(m_current.st_mode) ? ::openat(dirFd, native(entry).constData(), O_PATH | O_CLOEXEC) : -1);
    const QString linked = link ? pathOf(link.get()) : QString();
    if (!S_ISLNK(m_current.st_mode))
        throw cannotCreate(name, QStringLiteral("it is not a regular file"));
    if (linked.isEmpty() || linked != linkedPath)
        throw cannotCreate(name, QStringLiteral("it is a link that no longer leads to the file that was read"));
    const qsizetype slash = linked.lastIndexOf(u'/');
    m_otherFolder = Fd(::open(native(linked.left(std::max<qsizetype>(slash, 1))).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    m_dirFd = m_otherFolder.get();
    m_entry = linked.mid(slash + 1);
    if (!m_otherFolder || !FileOps::statEntry(m_dirFd, m_entry, m_current) || !S_ISREG(m_current.st_mode))
        throw cannotCreate(name, QStringLiteral("the file its link leads to cannot be replaced"));
    m_like = m_current;
    refuseUnlessWritable();
}

// The rename would replace a file the user may not write, or one he made read-only, and give it a
// new owner; the user's own rules for the file count, not only the folder's.
void FileReplacement::refuseUnlessWritable() const
{
    const uid_t user = ::geteuid();
    if ((m_current.st_mode & 0222) == 0)
        throw cannotCreate(m_name, QStringLiteral("it is read-only"));
    if (user != 0 && m_current.st_uid != user)
        throw cannotCreate(m_name, QStringLiteral("it belongs to another user"));
    if (::faccessat(m_dirFd, native(m_entry).constData(), W_OK, AT_EACCESS) != 0)
        throw cannotCreate(m_name, reasonOf(errno));
}

FileReplacement::~FileReplacement()
{
    if (!m_tempName.isEmpty())
        ::unlinkat(m_dirFd, m_tempName.constData(), 0);
}

Fd FileReplacement::openForReading(int dirFd, const QString &entry)
{
    // Never blocks, whatever the entry has become since it was looked at: a FIFO opened without
    // O_NONBLOCK waits for a writer forever.
    return Fd(::openat(dirFd, native(entry).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

Fd FileReplacement::openCurrent() const
{
    return openForReading(m_dirFd, m_entry);
}

QString FileReplacement::pathOf(int fd)
{
    char buffer[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return QString();
    return QFile::decodeName(QByteArray(buffer, n));
}

void FileReplacement::createTemporary()
{
    QString tempName;
    m_temp = FileOps::createTemporary(m_dirFd, m_entry, 0666, tempName);
    if (!m_temp)
        throw cannotCreate(m_name, reasonOf(errno));
    m_tempName = native(tempName);
    if (!m_like)
        return;
    // Only root can give the new file the old one's owner; anyone else replaces only his own files.
    if (::geteuid() == 0 && ::fchown(m_temp.get(), m_like->st_uid, m_like->st_gid) != 0) {
        // Best effort: the content matters more than who owns it.
    }
    ::fchmod(m_temp.get(), m_like->st_mode & 07777);
}

void FileReplacement::write(const QByteArray &bytes)
{
    createTemporary();
    if (!FileOps::writeAll(m_temp.get(), bytes))
        throw streamWriteError(m_name, reasonOf(errno));
}

void FileReplacement::startSync()
{
    ::sync_file_range(m_temp.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool FileReplacement::sync()
{
    return FileOps::sync(m_temp.get());
}

void FileReplacement::putInPlace()
{
    if (::renameat(m_dirFd, m_tempName.constData(), m_dirFd, native(m_entry).constData()) != 0)
        throw cannotCreate(m_name, reasonOf(errno));
    m_tempName.clear();
}

void FileReplacement::syncAndPutInPlace()
{
    if (!sync())
        throw FileErrors::cannotSync(m_name, reasonOf(errno));
    putInPlace();
}

bool FileReplacement::syncFolder(int dirFd)
{
    return FileOps::sync(dirFd);
}

