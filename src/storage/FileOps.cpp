#include "storage/FileOps.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

Fd openFolder(int dirFd, const QString &name, bool create)
{
    if (create && ::mkdirat(dirFd, native(name).constData(), 0755) != 0 && errno != EEXIST)
        return Fd();
    return Fd(::openat(dirFd, native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool sync(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool copyAll(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(to, QByteArray::fromRawData(buffer, n)))
            return false;
    }
}

bool statEntry(int dirFd, const QString &name, struct stat &info)
{
    return ::fstatat(dirFd, native(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList entries(int dirFd)
{
    QStringList names;
    // A directory stream of its own: reading one moves the position of the descriptor it reads.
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

bool readUpTo(int fd, qint64 limit, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        bytes.append(buffer, qsizetype(std::min<qint64>(n, limit + 1 - bytes.size())));
    }
    return true;
}

bool readSmall(int dirFd, const QString &name, qint64 limit, QByteArray &bytes)
{
    const Fd fd(::openat(dirFd, native(name).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat info = {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return false;
    return readUpTo(fd.get(), limit, bytes) && bytes.size() <= limit;
}

namespace {

constexpr qsizetype SuffixLength = 15; // ".vivelta-Ab12Cd"
// The temporaries of earlier versions of the launcher, which fills a new data folder: a program
// that took them for its own removed one while that launcher was still using it.
constexpr QLatin1String LauncherSuffix(".vivelta-seeded");

bool isSuffix(QStringView suffix)
{
    if (suffix.size() != SuffixLength || !suffix.startsWith(QLatin1String(".vivelta-")) || suffix == LauncherSuffix)
        return false;
    for (const QChar c : suffix.mid(9)) {
        if (!(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace

QString temporaryName(const QString &name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix = QLatin1String(".vivelta-") + QString(6, Qt::Uninitialized);
    do {
        for (qsizetype i = 9; i < suffix.size(); ++i)
            suffix[i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    } while (!isSuffix(suffix));
    return u'.' + name + suffix;
}

bool isTemporaryName(const QString &entry)
{
    if (entry.size() <= 1 + SuffixLength || !entry.startsWith(u'.') || entry.contains(u'/') || entry.contains(QChar(0)))
        return false;
    const QStringView base = QStringView(entry).mid(1, entry.size() - 1 - SuffixLength);
    return base != QLatin1String(".") && base != QLatin1String("..") && isSuffix(QStringView(entry).right(SuffixLength));
}

bool isTemporaryOf(const QString &entry, const QString &name)
{
    return isTemporaryName(entry) && entry.size() == 1 + name.size() + SuffixLength
        && QStringView(entry).mid(1, name.size()) == name;
}

QString temporaryBase(const QString &entry)
{
    return isTemporaryName(entry) ? entry.mid(1, entry.size() - 1 - SuffixLength) : QString();
}

Fd createTemporary(int dirFd, const QString &name, unsigned mode, QString &tempName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = temporaryName(name);
        Fd fd(::openat(dirFd, native(tempName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode));
        if (fd || errno != EEXIST)
            return fd;
    }
    return Fd();
}

void removeTemporariesOf(int dirFd, const QString &name)
{
    // Looked for by the bytes of their names: a save does this beside each file of the archive it
    // writes, in folders of a hundred entries and more.
    const QByteArray prefix = '.' + native(name) + ".vivelta-";
    const int copy = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return;
    }
    QStringList found;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            found << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    for (const QString &entry : std::as_const(found)) {
        struct stat info = {};
        if (isTemporaryOf(entry, name) && statEntry(dirFd, entry, info) && S_ISREG(info.st_mode))
            ::unlinkat(dirFd, native(entry).constData(), 0);
    }
}

bool replaceWith(int dirFd, const QString &name, const QByteArray &bytes, unsigned mode)
{
    QString temp;
    const Fd out = createTemporary(dirFd, name, mode, temp);
    if (!out)
        return false;
    const QByteArray tempName = native(temp);
    if (!writeAll(out.get(), bytes) || !sync(out.get())
        || ::renameat(dirFd, tempName.constData(), dirFd, native(name).constData()) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, tempName.constData(), 0);
        errno = error;
        return false;
    }
    return true;
}

bool writeNew(int dirFd, const QString &name, const QByteArray &bytes, unsigned mode)
{
    const Fd out(::openat(dirFd, native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out)
        return false;
    if (writeAll(out.get(), bytes) && sync(out.get()))
        return true;
    const int error = errno;
    ::unlinkat(dirFd, native(name).constData(), 0);
    errno = error;
    return false;
}

QString copyToTemporary(int fromDir, const QString &fromName, int toDir, const QString &toName, bool followLink)
{
    const Fd in(::openat(fromDir, native(fromName).constData(),
                         O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    struct stat info = {};
    if (!in || ::fstat(in.get(), &info) != 0)
        return QString();
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return QString();
    }
    QString temp;
    const Fd out = createTemporary(toDir, toName, 0600, temp);
    if (!out)
        return QString();
    // Set after creating, so that the process's umask does not narrow what the copy keeps.
    if (::fchmod(out.get(), info.st_mode & 07777) != 0 || !copyAll(in.get(), out.get()) || !sync(out.get())) {
        const int error = errno;
        ::unlinkat(toDir, native(temp).constData(), 0);
        errno = error;
        return QString();
    }
    return temp;
}

} // namespace FileOps
