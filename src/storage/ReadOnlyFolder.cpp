#include "ReadOnlyFolder.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QStringList listEntries(int dirFd)
{
    QStringList names;
    // A stream of its own: reading a directory moves the position of the descriptor it reads.
    const int copy = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return names;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// Reads to the end, but at most limit + 1 bytes, so that a result above limit shows the file is too large.
bool readBounded(int fd, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= limit) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, limit + 1 - bytes.size());
        const ssize_t got = ::read(fd, buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &path)
    : m_folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_folder)
        m_entries = listEntries(m_folder.get());
}

QString ReadOnlyFolder::entryFor(const QString &name) const
{
    if (m_entries.contains(name))
        return name;
    // The entries are sorted, so the first match is the smallest.
    for (const QString &entry : m_entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

ReadOnlyFolder::File ReadOnlyFolder::read(const QString &name, qint64 limit) const
{
    File file;
    file.entry = entryFor(name);
    if (file.entry.isEmpty())
        return file;
    // Not blocking: a FIFO in place of the file must not hang the open.
    const Fd fd(::openat(m_folder.get(), QFile::encodeName(file.entry).constData(),
                         O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};
    if (!fd) {
        file.state = errno == ENOENT ? State::NotAFile : State::Unreadable;
        return file;
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        file.state = State::NotAFile;
        return file;
    }
    if (info.st_size > limit) {
        file.state = State::TooLarge;
        return file;
    }
    if (!readBounded(fd.get(), limit, file.bytes)) {
        file.state = State::Unreadable;
        file.bytes.clear();
        return file;
    }
    if (file.bytes.size() > limit) {
        file.state = State::TooLarge;
        file.bytes.clear();
        return file;
    }
    file.state = State::Read;
    return file;
}

bool ReadOnlyFolder::isOneOf(const QStringList &names, dev_t device, ino_t inode) const
{
    for (const QString &name : names) {
        const QString entry = entryFor(name);
        struct stat info = {};
        if (!entry.isEmpty() && ::fstatat(m_folder.get(), QFile::encodeName(entry).constData(), &info, 0) == 0
            && info.st_dev == device && info.st_ino == inode)
            return true;
    }
    return false;
}
