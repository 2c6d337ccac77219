#include "ReadOnlyFolder.h"

#include "storage/DataFiles.h"
#include "storage/FileOps.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

ReadOnlyFolder::ReadOnlyFolder(const QString &path)
    : m_folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_folder)
        m_entries = FileOps::entries(m_folder.get());
}

QString ReadOnlyFolder::entryFor(const QString &name) const
{
    return DataFiles::entryFor(m_entries, name);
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
    if (!FileOps::readUpTo(fd.get(), limit, file.bytes)) {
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
