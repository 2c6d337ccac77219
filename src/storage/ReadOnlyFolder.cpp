#include "ReadOnlyFolder.h"

#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/FileOps.h"
#include "storage/SaveJournal.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A save takes a few syncs of the disk: reading again this often outlasts many saves in a row.
constexpr int SaveReadAttempts = 25;
constexpr std::chrono::milliseconds SaveReadPause(20);

// What tells one version of a file from the next: a save puts a new file in place, and a program
// that writes in place changes the size or the time.
struct Identity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t type = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    bool operator==(const Identity &) const = default;
};

Identity identityOf(const struct stat &info)
{
    return {.exists = true,
            .device = info.st_dev,
            .inode = info.st_ino,
            .size = info.st_size,
            .type = mode_t(info.st_mode & S_IFMT),
            .seconds = qint64(info.st_mtim.tv_sec),
            .nanoseconds = qint64(info.st_mtim.tv_nsec)};
}

// A link is followed, as the reads follow it, but in the archive's folder.
Identity identityAt(int dirFd, const QString &entry, int flags = 0)
{
    struct stat info = {};
    if (entry.isEmpty())
        return Identity();
    // The archive's files are read only without following a link (see readEntry); their identity
    // tells only whether a save came in between.
    const bool archive = ArchivePaths::isArchivePath(entry);
    if (::fstatat(dirFd, FileOps::native(entry).constData(), &info, archive ? AT_SYMLINK_NOFOLLOW : flags) != 0)
        return Identity();
    return identityOf(info);
}

Identity identityOf(const Fd &fd)
{
    struct stat info = {};
    return fd && ::fstat(fd.get(), &info) == 0 ? identityOf(info) : Identity();
}

} // namespace

// Where a wanted file is read from: its entry, or the one a save cut short has its content under,
// with the identity the journal recorded for it.
struct ReadOnlyFolder::Source
{
    QString entry;
    QString shownEntry;
    bool fromJournal = false;
    quint64 device = 0;
    quint64 inode = 0;
};

ReadOnlyFolder::ReadOnlyFolder(const QString &path)
    : m_folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_folder)
        m_entries = FileOps::entries(m_folder.get());
}

ReadOnlyFolder::ReadOnlyFolder(int fd)
    : m_folder(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1)
{
    if (m_folder)
        m_entries = FileOps::entries(m_folder.get());
}

bool ReadOnlyFolder::isRemoved() const
{
    struct stat info = {};
    return m_folder && ::fstat(m_folder.get(), &info) == 0 && info.st_nlink == 0;
}

QString ReadOnlyFolder::entryFor(const QString &name) const
{
    if (ArchivePaths::isArchivePath(name))
        return identityAt(m_folder.get(), name).exists ? name : QString();
    return DataFiles::entryFor(m_entries, name);
}

QStringList ReadOnlyFolder::archivePaths(bool withWeeks, bool &listed) const
{
    QStringList paths;
    listed = true;
    const Fd weeks = ArchivePaths::openFolder(m_folder.get());
    if (!weeks) {
        struct stat info = {};
        listed = errno == ENOENT
            && ::fstatat(m_folder.get(), FileOps::native(ArchivePaths::Folder).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0;
        return paths;
    }
    for (const int year : ArchivePaths::yearsIn(weeks.get()))
        paths << ArchivePaths::yearFile(year);
    if (withWeeks) {
        for (const QString &entry : FileOps::entries(weeks.get())) {
            const int year = ArchivePaths::yearOfFolder(entry);
            if (year == 0)
                continue;
            const Fd folder = FileOps::openFolder(weeks.get(), entry, false);
            for (const int week : ArchivePaths::weeksIn(folder.get()))
                paths << ArchivePaths::weekFile(year, week);
        }
    }
    // A save cut short may bring files that are not in place yet.
    for (const SaveJournal::Source &source : SaveJournal(m_folder.get()).outcome().sources) {
        const bool weekFile = ArchivePaths::folderOf(source.target) != ArchivePaths::Folder;
        if (ArchivePaths::isArchivePath(source.target) && (withWeeks || !weekFile) && !paths.contains(source.target))
            paths << source.target;
    }
    return paths;
}

ReadOnlyFolder::File ReadOnlyFolder::read(const QString &name, qint64 limit) const
{
    Fd opened;
    return readEntry(entryFor(name), limit, opened);
}

ReadOnlyFolder::File ReadOnlyFolder::readEntry(const QString &entry, qint64 limit, Fd &opened) const
{
    File file;
    file.entry = entry;
    if (file.entry.isEmpty())
        return file;
    // Not blocking: a FIFO in place of the file must not hang the open. The archive's files are
    // never read through a link.
    const bool archive = ArchivePaths::isArchivePath(file.entry);
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), file.entry);
    opened = Fd(place ? ::openat(place.folder, QFile::encodeName(place.entry).constData(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (archive ? O_NOFOLLOW : 0))
                      : -1);
    struct stat info = {};
    if (!opened) {
        file.state = errno == ENOENT ? State::NotAFile : errno == ELOOP ? State::NotAFile : State::Unreadable;
        return file;
    }
    if (::fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        file.state = State::NotAFile;
        return file;
    }
    if (info.st_size > limit) {
        file.state = State::TooLarge;
        return file;
    }
    if (!FileOps::readUpTo(opened.get(), limit, file.bytes)) {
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

ReadOnlyFolder::SaveState ReadOnlyFolder::readSave(const QList<Wanted> &wanted, QList<File> &files)
{
    SaveState state = SaveState::KeptChanging;
    for (int attempt = 0; attempt < SaveReadAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(SaveReadPause);
        state = readSaveOnce(wanted, files);
        if (state != SaveState::KeptChanging)
            break;
    }
    if (state != SaveState::Read)
        files.clear();
    return state;
}

// Once: the identities of the journal and of every file before, the files read, and the same
// identities after. Equal, no save happened in between.
ReadOnlyFolder::SaveState ReadOnlyFolder::readSaveOnce(const QList<Wanted> &wanted, QList<File> &files)
{
    files.clear();
    const Identity journal = identityAt(m_folder.get(), SaveJournal::FileName, AT_SYMLINK_NOFOLLOW);
    m_entries = FileOps::entries(m_folder.get());
    const QList<Source> sources = sourcesOf(wanted);
    if (sources.size() != wanted.size())
        return SaveState::CutShort;
    QList<Identity> before;
    for (const Source &source : sources) {
        before.append(identityAt(m_folder.get(), source.entry));
        if (source.fromJournal && !source.entry.isEmpty()
            && (quint64(before.last().device) != source.device || quint64(before.last().inode) != source.inode))
            return SaveState::KeptChanging;
    }
    // Held open to the end, so that no file read can be removed and its inode given to another.
    std::vector<Fd> held(size_t(sources.size()));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        File file = readEntry(sources.at(i).entry, wanted.at(i).limit, held[size_t(i)]);
        file.entry = sources.at(i).shownEntry;
        if (held[size_t(i)] && identityOf(held[size_t(i)]) != before.at(i))
            return SaveState::KeptChanging;
        files.append(file);
    }
    if (identityAt(m_folder.get(), SaveJournal::FileName, AT_SYMLINK_NOFOLLOW) != journal)
        return SaveState::KeptChanging;
    m_entries = FileOps::entries(m_folder.get());
    const QList<Source> after = sourcesOf(wanted);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (i >= after.size() || after.at(i).entry != sources.at(i).entry
            || identityAt(m_folder.get(), sources.at(i).entry) != before.at(i))
            return SaveState::KeptChanging;
    }
    return SaveState::Read;
}

// Fewer sources than wanted: the journal of a save cut short leaves files that cannot be known.
QList<ReadOnlyFolder::Source> ReadOnlyFolder::sourcesOf(const QList<Wanted> &wanted) const
{
    const SaveJournal::Outcome outcome = SaveJournal(m_folder.get()).outcome();
    QList<Source> sources;
    if (!outcome.known)
        return sources;
    for (const Wanted &file : wanted) {
        const QString name = ArchivePaths::isArchivePath(file.name) ? file.name : DataFiles::dataNameOf(file.name);
        Source source;
        source.entry = entryFor(file.name);
        source.shownEntry = source.entry.isEmpty() ? file.name : source.entry;
        for (const SaveJournal::Source &saved : outcome.sources) {
            const QString target
                = ArchivePaths::isArchivePath(saved.target) ? saved.target : DataFiles::dataNameOf(saved.target);
            if (!name.isEmpty() && target == name) {
                source = {saved.entry, saved.target, true, saved.device, saved.inode};
                break;
            }
        }
        sources.append(source);
    }
    return sources;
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
