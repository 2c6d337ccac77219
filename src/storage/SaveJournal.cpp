#include "storage/SaveJournal.h"

#include "model/AppError.h"
#include "model/Clock.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"
#include "storage/FolderNote.h"
#include "storage/VersionHistory.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileOps::native;

using FileErrors::cannotCreate;
using FileErrors::reasonOf;

namespace {

// Version 3 names the week archive's files in its folder (weeks/2026.csv) and files the save
// removes; a save without them writes version 2, which earlier versions also finish. Version 2
// records the identity of each old file's second name as well; version 1 journals are what
// Vivelta 1.0.0 writes: one left by a kill before the update is still finished or undone. The
// version 1 branches can go when folders of 1.0.0 are no longer read.
const QByteArray Header = "vivelta journal 3";
const QByteArray HeaderVersion2 = "vivelta journal 2";
const QByteArray HeaderVersion1 = "vivelta journal 1";
// Far more than the data files' names need; a larger file is no journal of ours.
constexpr qint64 MaxJournalSize = 64 * 1024;

QByteArray encodeName(const QString &name)
{
    return name.isEmpty() ? QByteArray("-") : native(name).toPercentEncoding();
}

QString decodeName(const QByteArray &field)
{
    return field == "-" ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

// Where a name of the journal is: in the data folder, or in the archive's folder inside it.
struct At
{
    ArchivePaths::Place place;
    QByteArray entry;

    int folder() const { return place.folder; }
    const char *name() const { return entry.constData(); }
};

At at(int dirFd, const QString &path)
{
    ArchivePaths::Place place = ArchivePaths::placeOf(dirFd, path);
    const QByteArray entry = native(place.entry);
    return {std::move(place), entry};
}

bool statAt(int dirFd, const QString &path, struct stat &info)
{
    const At place = at(dirFd, path);
    return place.place && ::fstatat(place.folder(), place.name(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removing what is already gone counts as done: a recovery may repeat a step a kill cut off.
bool unlinkAt(int dirFd, const QString &name)
{
    const At place = at(dirFd, name);
    return (place.place && ::unlinkat(place.folder(), place.name(), 0) == 0) || errno == ENOENT;
}

bool renameAt(int dirFd, const QString &from, const QString &to)
{
    const At source = at(dirFd, from);
    const At target = at(dirFd, to);
    return source.place && target.place && ::renameat(source.folder(), source.name(), target.folder(), target.name()) == 0;
}

// A temporary beside exactly the file at path, in the same folder.
bool isTemporaryOfPath(const QString &temporary, const QString &path)
{
    return ArchivePaths::folderOf(temporary) == ArchivePaths::folderOf(path)
        && FileOps::isTemporaryOf(ArchivePaths::entryOf(temporary), ArchivePaths::entryOf(path));
}

bool isFile(const struct stat &info, quint64 device, quint64 inode)
{
    return S_ISREG(info.st_mode) && quint64(info.st_dev) == device && quint64(info.st_ino) == inode;
}

AppError journalNotRecorded(int error)
{
    return AppError(QStringLiteral("Stream write error"),
                    QStringLiteral("Cannot record the save in %1: %2").arg(SaveJournal::FileName, reasonOf(error)));
}

AppError folderNotSynced(int error)
{
    return AppError(QStringLiteral("Stream write error"),
                    QStringLiteral("Cannot write the data folder's entries to the disk: %1").arg(reasonOf(error)));
}

} // namespace

const QString SaveJournal::FileName = QStringLiteral(".vivelta-journal");

// One rename as the journal records it. The new file is known by its device and inode, which it
// keeps when renamed, so a later look tells whether the rename was done. old is a second name of
// the file the rename replaces, kept until the save has ended so that it can be put back, and
// known by its device and inode too (not recorded by version 1 journals). A removal has no new
// file: its device and inode are those of the file it removes.
struct SaveJournal::Entry
{
    bool isRemoval() const { return temporary.isEmpty(); }

    QString temporary;
    QString target;
    QString old; // empty when the target did not exist
    quint64 device = 0;
    quint64 inode = 0;
    quint64 oldDevice = 0;
    quint64 oldInode = 0;
    bool oldKnown = true;
};

SaveJournal::SaveJournal(int dirFd)
    : m_dirFd(dirFd)
{
}

void SaveJournal::commit(const QList<Rename> &renames)
{
    const QList<Entry> entries = prepare(renames);
    // The journal is the moment the save happens: before it is on disk nothing was replaced, after
    // it every file will be, even across a kill.
    bool recorded = FileOps::replaceWith(m_dirFd, FileName, journalText(entries));
    int error = errno;
    if (recorded) {
        step();
        recorded = syncFolder();
        error = errno;
    }
    if (!recorded) {
        unlinkAt(m_dirFd, FileName);
        dropTemporaries(entries);
        throw journalNotRecorded(error);
    }
    step();
    for (const Entry &entry : entries) {
        if (!(entry.isRemoval() ? unlinkAt(m_dirFd, entry.target) : renameAt(m_dirFd, entry.temporary, entry.target))) {
            error = errno;
            rollBack(entries);
            throw cannotCreate(entry.target, reasonOf(error));
        }
        step();
    }
    if (!syncFolders(entries)) {
        // Renames the disk may not keep are no save: the old files go back, so that the folder
        // holds what the error says.
        error = errno;
        rollBack(entries);
        throw folderNotSynced(error);
    }
    step();
    finish(entries);
}

QList<SaveJournal::Entry> SaveJournal::prepare(const QList<Rename> &renames)
{
    QList<Entry> entries;
    for (const Rename &rename : renames) {
        Entry entry;
        entry.temporary = rename.temporary;
        entry.target = rename.target;
        entries.append(entry);
    }
    try {
        for (Entry &entry : entries) {
            struct stat info = {};
            // What recover() would refuse is never written into a journal.
            const QString &file = entry.isRemoval() ? entry.target : entry.temporary;
            if (!isOwnEntry(entry) || !statAt(m_dirFd, file, info) || (!entry.isRemoval() && !S_ISREG(info.st_mode)))
                throw cannotCreate(entry.target);
            entry.device = info.st_dev;
            entry.inode = info.st_ino;
            keepOld(entry);
            step();
        }
    } catch (const AppError &) {
        // The caller's new files, handed over: nothing of this save is left behind.
        for (const Entry &entry : std::as_const(entries)) {
            if (!entry.isRemoval() && FileOps::isTemporaryName(ArchivePaths::entryOf(entry.temporary)))
                unlinkAt(m_dirFd, entry.temporary);
            if (isOldFile(entry))
                unlinkAt(m_dirFd, entry.old);
        }
        throw;
    }
    return entries;
}

// A second name for the file about to be replaced or removed: a hard link, or a copy where links
// are refused.
void SaveJournal::keepOld(Entry &entry)
{
    struct stat info = {};
    if (!statAt(m_dirFd, entry.target, info))
        return; // a new file: undoing its rename means removing it
    const At target = at(m_dirFd, entry.target);
    const QString folder = ArchivePaths::folderOf(entry.target);
    const auto inFolder = [&folder](const QString &name) { return folder.isEmpty() ? name : folder + u'/' + name; };
    for (int attempt = 0; attempt < 100; ++attempt) {
        entry.old = inFolder(FileOps::temporaryName(target.place.entry));
        const At old = at(m_dirFd, entry.old);
        if (target.place && old.place && ::linkat(target.folder(), target.name(), old.folder(), old.name(), 0) == 0)
            break;
        entry.old.clear();
        if (errno != EEXIST)
            break;
    }
    if (entry.old.isEmpty() && target.place) {
        const QString copy = FileOps::copyToTemporary(target.folder(), target.place.entry, target.folder(),
                                                      target.place.entry);
        if (!copy.isEmpty())
            entry.old = inFolder(copy);
    }
    if (entry.old.isEmpty() || !statAt(m_dirFd, entry.old, info))
        throw cannotCreate(entry.target, reasonOf(errno));
    entry.oldDevice = info.st_dev;
    entry.oldInode = info.st_ino;
}

QByteArray SaveJournal::journalText(const QList<Entry> &entries) const
{
    // Version 2 where it is enough, which earlier versions finish as well.
    const bool newer = std::any_of(entries.cbegin(), entries.cend(), [](const Entry &entry) {
        return entry.isRemoval() || entry.target.contains(u'/');
    });
    QByteArray text = (newer ? Header : HeaderVersion2) + '\n';
    for (const Entry &entry : entries) {
        text += QByteArray::number(entry.device) + ' ' + QByteArray::number(entry.inode) + ' '
            + encodeName(entry.temporary) + ' ' + encodeName(entry.target) + ' ' + encodeName(entry.old) + ' '
            + QByteArray::number(entry.oldDevice) + ' ' + QByteArray::number(entry.oldInode) + '\n';
    }
    // A journal cut short or damaged must never pass for a save to finish.
    return text + "sha256 " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
}

// Only the program's own names: a data file of the folder itself or a file of the week archive's
// folder, its new content under exactly the temporary name the program gives it beside it (none
// for a removal), and the old content's second name likewise.
bool SaveJournal::isOwnEntry(const Entry &entry)
{
    return (DataFiles::isDataName(entry.target) || ArchivePaths::isArchivePath(entry.target))
        && (entry.isRemoval() || isTemporaryOfPath(entry.temporary, entry.target))
        && (entry.old.isEmpty() || isTemporaryOfPath(entry.old, entry.target));
}

bool SaveJournal::parse(const QByteArray &text, QList<Entry> &entries)
{
    const qsizetype sumAt = text.lastIndexOf("sha256 ");
    if (sumAt < 0 || !text.endsWith('\n'))
        return false;
    const QByteArray body = text.left(sumAt);
    const QByteArray sum = text.mid(sumAt + 7).chopped(1);
    if (sum != QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())
        return false;
    const bool version1 = body.startsWith(HeaderVersion1 + '\n');
    const bool version2 = body.startsWith(HeaderVersion2 + '\n');
    if (!version1 && !version2 && !body.startsWith(Header + '\n'))
        return false;
    const QList<QByteArray> lines = body.mid(Header.size() + 1).split('\n');
    QStringList targets;
    for (const QByteArray &line : lines.first(lines.size() - 1)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != (version1 ? 5 : 7))
            return false;
        Entry entry;
        // A version 1 line has no identity of the old name to read.
        bool ok[4] = {false, false, version1, version1};
        entry.device = fields[0].toULongLong(&ok[0]);
        entry.inode = fields[1].toULongLong(&ok[1]);
        entry.temporary = decodeName(fields[2]);
        entry.target = decodeName(fields[3]);
        entry.old = decodeName(fields[4]);
        if (version1) {
            entry.oldKnown = false;
        } else {
            entry.oldDevice = fields[5].toULongLong(&ok[2]);
            entry.oldInode = fields[6].toULongLong(&ok[3]);
        }
        // Only version 3 names the archive's files or removes a file.
        const bool newer = entry.isRemoval() || entry.target.contains(u'/');
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !isOwnEntry(entry) || targets.contains(entry.target)
            || ((version1 || version2) && newer))
            return false;
        targets.append(entry.target);
        entries.append(entry);
    }
    return true;
}

SaveJournal::Recovery SaveJournal::recover()
{
    QByteArray text;
    struct stat info = {};
    if (!FileOps::statEntry(m_dirFd, FileName, info))
        return Recovery::None;
    QList<Entry> entries;
    if (!FileOps::readSmall(m_dirFd, FileName, MaxJournalSize, text) || !parse(text, entries)) {
        // Renames start only once the journal is whole on disk, so no file was touched by a
        // damaged journal of ours; one that is not ours is never acted on. The temporaries it may
        // name are left to the clean-up of leftovers.
        keepDamaged();
        return Recovery::Discarded;
    }
    for (const Entry &entry : entries) {
        if (stateOf(entry) != State::Lost)
            continue;
        // Undoing puts old files back by their second names; a version 1 journal (Vivelta 1.0.0)
        // did not record which files those are, so it is not undone by them.
        for (const Entry &other : std::as_const(entries)) {
            if (!other.old.isEmpty() && !other.oldKnown) {
                keepDamaged();
                return Recovery::Discarded;
            }
        }
        rollBack(entries);
        return Recovery::RolledBack;
    }
    complete(entries);
    return Recovery::Completed;
}

SaveJournal::Outcome SaveJournal::outcome() const
{
    Outcome outcome;
    QByteArray text;
    QList<Entry> entries;
    // No journal, or one recover() would not act on: every file stays as it stands.
    if (!FileOps::readSmall(m_dirFd, FileName, MaxJournalSize, text) || !parse(text, entries))
        return outcome;
    QList<State> states;
    for (const Entry &entry : std::as_const(entries))
        states.append(stateOf(entry));
    if (!states.contains(State::Lost)) {
        // Finished: each file is its new one, renamed already or still under its temporary name.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry &entry = entries.at(i);
            if (entry.isRemoval())
                outcome.sources.append({entry.target, QString(), 0, 0});
            else
                outcome.sources.append({entry.target, states.at(i) == State::Done ? entry.target : entry.temporary,
                                        entry.device, entry.inode});
        }
        return outcome;
    }
    // Undone: each file renamed already goes back to its old content, or away when it was new.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        if (!entry.old.isEmpty() && !entry.oldKnown)
            outcome.known = false;
        if (states.at(i) != State::Done)
            continue;
        if (entry.old.isEmpty())
            outcome.sources.append({entry.target, QString(), 0, 0});
        else if (isOldFile(entry))
            outcome.sources.append({entry.target, entry.old, entry.oldDevice, entry.oldInode});
        else
            outcome.known = false;
    }
    return outcome;
}

// What was found is the user's to look at, once: it goes to the history, not away.
void SaveJournal::keepDamaged()
{
    QString told;
    try {
        const QString stamp = VersionHistory(m_dirFd).keepDamagedJournal(FileName, Clock::now());
        told = QStringLiteral("A save journal (%1) that was damaged or not written by Vivelta was found; no file "
                              "was changed by it. It is kept in %2/%3.")
                   .arg(FileName, VersionHistory::FolderName, stamp);
    } catch (const AppError &error) {
        told = QStringLiteral("A save journal (%1) that was damaged or not written by Vivelta was found; no file "
                              "was changed by it. It could not be kept in the history and is left as it is: %2.")
                   .arg(FileName, error.detail());
    }
    FolderNote(m_dirFd).add({told});
}

SaveJournal::State SaveJournal::stateOf(const Entry &entry) const
{
    struct stat info = {};
    if (entry.isRemoval()) {
        const bool there = statAt(m_dirFd, entry.target, info) && quint64(info.st_dev) == entry.device
            && quint64(info.st_ino) == entry.inode;
        return there ? State::Pending : State::Done;
    }
    if (statAt(m_dirFd, entry.target, info) && isFile(info, entry.device, entry.inode))
        return State::Done;
    if (statAt(m_dirFd, entry.temporary, info) && isFile(info, entry.device, entry.inode))
        return State::Pending;
    return State::Lost;
}

// Whether the old content's second name is still the file the journal recorded. One a version 1
// journal (Vivelta 1.0.0) names is left to the clean-up of leftovers.
bool SaveJournal::isOldFile(const Entry &entry) const
{
    struct stat info = {};
    return entry.oldKnown && !entry.old.isEmpty() && statAt(m_dirFd, entry.old, info)
        && (entry.isRemoval() ? quint64(info.st_dev) == entry.oldDevice && quint64(info.st_ino) == entry.oldInode
                              : isFile(info, entry.oldDevice, entry.oldInode));
}

void SaveJournal::complete(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (stateOf(entry) != State::Pending)
            continue;
        if (!(entry.isRemoval() ? unlinkAt(m_dirFd, entry.target) : renameAt(m_dirFd, entry.temporary, entry.target)))
            throw cannotCreate(entry.target, reasonOf(errno));
        step();
    }
    if (!syncFolders(entries))
        throw folderNotSynced(errno);
    step();
    finish(entries);
}

// Puts back every old file that was replaced, removes every new file that was created, and ends
// the journal. Done again after a kill, it goes on where it stopped.
void SaveJournal::rollBack(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (stateOf(entry) != State::Done)
            continue;
        if (!entry.old.isEmpty() && !isOldFile(entry))
            throw cannotCreate(entry.target, QStringLiteral("its version before the save is gone"));
        const bool undone
            = entry.old.isEmpty() ? unlinkAt(m_dirFd, entry.target) : renameAt(m_dirFd, entry.old, entry.target);
        if (!undone)
            throw cannotCreate(entry.target, reasonOf(errno));
        step();
    }
    dropTemporaries(entries);
    if (!syncFolders(entries))
        throw folderNotSynced(errno);
    step();
    finish(entries);
}

void SaveJournal::finish(const QList<Entry> &entries)
{
    // The journal goes first: without it the second names below are plain leftovers.
    if (!unlinkAt(m_dirFd, FileName))
        throw cannotCreate(FileName, reasonOf(errno));
    step();
    for (const Entry &entry : entries) {
        if (isOldFile(entry)) {
            unlinkAt(m_dirFd, entry.old);
            step();
        }
    }
    // Not synced: a journal that a crash brings back names only files already in place, and the
    // next start ends it again; second names that come back are removed as leftovers.
}

void SaveJournal::dropTemporaries(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        const State state = stateOf(entry);
        if (state == State::Pending && !entry.isRemoval())
            unlinkAt(m_dirFd, entry.temporary);
        if (state != State::Done && isOldFile(entry))
            unlinkAt(m_dirFd, entry.old);
    }
}

bool SaveJournal::syncFolder()
{
    return FileOps::sync(m_dirFd);
}

// The archive's folders the entries changed, then the data folder.
bool SaveJournal::syncFolders(const QList<Entry> &entries)
{
    QSet<QString> folders;
    for (const Entry &entry : entries) {
        const QString folder = ArchivePaths::folderOf(entry.target);
        if (folder.isEmpty() || folders.contains(folder))
            continue;
        folders.insert(folder);
        const ArchivePaths::Place place = ArchivePaths::placeOf(m_dirFd, entry.target);
        // A folder that is gone holds nothing of the save any more.
        if (place && !FileOps::sync(place.folder))
            return false;
    }
    return syncFolder();
}

void SaveJournal::step()
{
    if (m_stepHook)
        m_stepHook();
}
