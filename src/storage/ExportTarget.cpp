#include "storage/ExportTarget.h"

#include "storage/DataFiles.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"
#include "storage/FolderLock.h"
#include "storage/FolderNote.h"
#include "storage/ArchivePaths.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/SaveJournal.h"
#include "storage/VersionHistory.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;
// Far deeper than any real path: the walk up from a folder ends at the root long before.
constexpr int MaxDepth = 4096;

bool isSame(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The files the program keeps in its folder, whatever their letter case: the data files, the
// journal, the note, the lock, the history and the temporaries of the program's own form.
QStringList ownNames()
{
    return DataFiles::all()
        + QStringList{SaveJournal::FileName, FolderNote::FileName, FolderLock::FileName, VersionHistory::FolderName};
}

bool isOwnName(const QString &entry)
{
    if (FileOps::isTemporaryName(entry))
        return true;
    for (const QString &own : ownNames()) {
        if (entry.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The folder path leads into, opened from base (a folder, or AT_FDCWD), and the last name of path,
// "." for a path that ends in a slash. Closed when the folder cannot be opened.
Fd openFolderOf(int base, const QByteArray &path, QByteArray &name)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    name = path.mid(slash + 1);
    if (name.isEmpty())
        name = ".";
    return Fd(::openat(base, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// protected_symlinks: in a folder anyone may write to, whose sticky bit keeps each from removing
// the others' entries, only the follower's own links and the folder owner's are followed.
bool mayFollow(int folder, const struct stat &link)
{
    struct stat info = {};
    if (::fstat(folder, &info) != 0)
        return false;
    const bool openToAll = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !openToAll || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

QByteArray linkText(int folder, const QByteArray &name)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(folder, name.constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer) {
        if (n >= 0)
            errno = ENAMETOOLONG;
        return QByteArray();
    }
    return QByteArray(buffer, n);
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

QString dataFile(const QString &path)
{
    return QStringLiteral("%1 is one of Vivelta's data files; export to another file").arg(path);
}

} // namespace

ExportTarget::ExportTarget(const QString &path, const ReadOnlyFolder &data)
{
    m_refusal = find(path);
    if (m_refusal.isEmpty())
        m_refusal = refuseData(path, data);
    if (!m_refusal.isEmpty())
        m_folder = Fd();
}

QString ExportTarget::find(const QString &path)
{
    QByteArray name;
    Fd folder = openFolderOf(AT_FDCWD, QFile::encodeName(path), name);
    for (int links = 0;; ++links) {
        if (!folder)
            return cannotWrite(path, FileErrors::reasonOf(errno));
        struct stat info = {};
        if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return cannotWrite(path, FileErrors::reasonOf(errno));
            break; // a new file
        }
        if (S_ISDIR(info.st_mode))
            return QStringLiteral("%1 is a folder").arg(path);
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode))
                return QStringLiteral("%1 is not a regular file").arg(path);
            break;
        }
        if (links == MaxLinks)
            return cannotWrite(path, FileErrors::reasonOf(ELOOP));
        if (!mayFollow(folder.get(), info))
            return QStringLiteral("%1 is a link another user made in a folder open to all; it is not followed")
                .arg(path);
        const QByteArray text = linkText(folder.get(), name);
        if (text.isEmpty())
            return cannotWrite(path, FileErrors::reasonOf(errno));
        // A relative link leads on from the folder it is in.
        folder = openFolderOf(text.startsWith('/') ? AT_FDCWD : folder.get(), text, name);
    }
    m_folder = std::move(folder);
    m_entry = QFile::decodeName(name);
    return QString();
}

QString ExportTarget::refuseData(const QString &path, const ReadOnlyFolder &data) const
{
    struct stat folder = {};
    struct stat dataFolder = {};
    if (::fstat(m_folder.get(), &folder) != 0)
        return cannotWrite(path, FileErrors::reasonOf(errno));
    // The shell's current folder, removed: nothing can be made in it.
    if (folder.st_nlink == 0)
        return cannotWrite(path, QStringLiteral("its folder no longer exists"));
    if (!data.isOpen() || ::fstat(data.fd(), &dataFolder) != 0)
        return cannotWrite(path, QStringLiteral("the data folder cannot be opened"));
    if (isSame(folder, dataFolder) && isOwnName(m_entry))
        return dataFile(path);
    if (isInside(data, VersionHistory::FolderName))
        return QStringLiteral("%1 is in the history of Vivelta's data; export to another file").arg(path);
    if (isInside(data, ArchivePaths::Folder))
        return QStringLiteral("%1 is in Vivelta's week archive; export to another file").arg(path);
    // A second name of a data file, or the file a data file links to.
    struct stat file = {};
    if (::fstatat(m_folder.get(), FileOps::native(m_entry).constData(), &file, AT_SYMLINK_NOFOLLOW) == 0
        && data.isOneOf(ownNames(), file.st_dev, file.st_ino))
        return dataFile(path);
    return QString();
}

// The folder reached is the data folder's folder of that name or a folder inside it: up from it,
// parent by parent.
bool ExportTarget::isInside(const ReadOnlyFolder &data, const QString &name) const
{
    const Fd history = FileOps::openFolder(data.fd(), name, false);
    struct stat kept = {};
    if (!history || ::fstat(history.get(), &kept) != 0)
        return false;
    Fd at(::openat(m_folder.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info = {};
    for (int depth = 0; at && depth < MaxDepth && ::fstat(at.get(), &info) == 0; ++depth) {
        if (isSame(info, kept))
            return true;
        Fd parent(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above = {};
        if (!parent || ::fstat(parent.get(), &above) != 0 || isSame(above, info))
            return false; // the root
        at = std::move(parent);
    }
    return false;
}
