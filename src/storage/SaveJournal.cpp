#include "storage/SaveJournal.h"

#include "model/AppError.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileOps::native;

using FileErrors::cannotCreate;
using FileErrors::streamWriteError;

namespace {

const QByteArray Header = "vivelta journal 1";
// Far more than the eight files' names need; a larger file is no journal of ours.
constexpr qint64 MaxJournalSize = 64 * 1024;

QByteArray encodeName(const QString &name)
{
    return name.isEmpty() ? QByteArray("-") : native(name).toPercentEncoding();
}

QString decodeName(const QByteArray &field)
{
    return field == "-" ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

// A name the journal may rename or remove: one entry of the folder, no path.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") && name != QLatin1String("..");
}

// Removing what is already gone counts as done: a recovery may repeat a step a kill cut off.
bool unlinkAt(int dirFd, const QString &name)
{
    return ::unlinkat(dirFd, native(name).constData(), 0) == 0 || errno == ENOENT;
}

} // namespace

const QString SaveJournal::FileName = QStringLiteral(".vivelta-journal");

// One rename as the journal records it. The new file is known by its device and inode, which it
// keeps when renamed, so a later look tells whether the rename was done. old is a second name of
// the file the rename replaces, kept until the save has ended so that it can be put back.
struct SaveJournal::Entry
{
    QString temporary;
    QString target;
    QString old; // empty when the target did not exist
    quint64 device = 0;
    quint64 inode = 0;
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
    if (recorded) {
        step();
        recorded = syncFolder();
    }
    if (!recorded) {
        unlinkAt(m_dirFd, FileName);
        dropTemporaries(entries);
        throw streamWriteError();
    }
    step();
    for (const Entry &entry : entries) {
        if (::renameat(m_dirFd, native(entry.temporary).constData(), m_dirFd, native(entry.target).constData()) != 0) {
            rollBack(entries);
            throw cannotCreate(entry.target);
        }
        step();
    }
    if (!syncFolder())
        throw streamWriteError();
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
            if (!isPlainName(entry.target) || !FileOps::isTemporaryName(entry.temporary)
                || !FileOps::statEntry(m_dirFd, entry.temporary, info) || !S_ISREG(info.st_mode))
                throw cannotCreate(entry.target);
            entry.device = info.st_dev;
            entry.inode = info.st_ino;
            keepOld(entry);
            step();
        }
    } catch (const AppError &) {
        dropTemporaries(entries);
        throw;
    }
    return entries;
}

// A second name for the file about to be replaced: a hard link, or a copy where links are refused.
void SaveJournal::keepOld(Entry &entry)
{
    struct stat info = {};
    if (!FileOps::statEntry(m_dirFd, entry.target, info))
        return; // a new file: undoing its rename means removing it
    for (int attempt = 0; attempt < 100; ++attempt) {
        entry.old = FileOps::temporaryName(entry.target);
        if (::linkat(m_dirFd, native(entry.target).constData(), m_dirFd, native(entry.old).constData(), 0) == 0)
            return;
        if (errno != EEXIST)
            break;
    }
    entry.old = FileOps::copyToTemporary(m_dirFd, entry.target, m_dirFd, entry.target);
    if (entry.old.isEmpty())
        throw cannotCreate(entry.target);
}

QByteArray SaveJournal::journalText(const QList<Entry> &entries) const
{
    QByteArray text = Header + '\n';
    for (const Entry &entry : entries) {
        text += QByteArray::number(entry.device) + ' ' + QByteArray::number(entry.inode) + ' '
            + encodeName(entry.temporary) + ' ' + encodeName(entry.target) + ' ' + encodeName(entry.old) + '\n';
    }
    // A journal cut short or damaged must never pass for a save to finish.
    return text + "sha256 " + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
}

bool SaveJournal::parse(const QByteArray &text, QList<Entry> &entries)
{
    const qsizetype sumAt = text.lastIndexOf("sha256 ");
    if (sumAt < 0 || !text.endsWith('\n'))
        return false;
    const QByteArray body = text.left(sumAt);
    const QByteArray sum = text.mid(sumAt + 7).chopped(1);
    if (sum != QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() || !body.startsWith(Header + '\n'))
        return false;
    const QList<QByteArray> lines = body.mid(Header.size() + 1).split('\n');
    for (const QByteArray &line : lines.first(lines.size() - 1)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 5)
            return false;
        Entry entry;
        bool deviceOk = false;
        bool inodeOk = false;
        entry.device = fields[0].toULongLong(&deviceOk);
        entry.inode = fields[1].toULongLong(&inodeOk);
        entry.temporary = decodeName(fields[2]);
        entry.target = decodeName(fields[3]);
        entry.old = decodeName(fields[4]);
        // Only the program's own temporaries are ever renamed or removed.
        if (!deviceOk || !inodeOk || !FileOps::isTemporaryName(entry.temporary) || !isPlainName(entry.target)
            || (!entry.old.isEmpty() && !FileOps::isTemporaryName(entry.old)))
            return false;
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
        // Renames start only once the journal is whole on disk, so no file was touched; the
        // temporaries it may name are left to the clean-up of leftovers.
        if (!unlinkAt(m_dirFd, FileName))
            throw cannotCreate(FileName);
        syncFolder();
        return Recovery::Discarded;
    }
    for (const Entry &entry : entries) {
        if (stateOf(entry) == State::Lost) {
            rollBack(entries);
            return Recovery::RolledBack;
        }
    }
    complete(entries);
    return Recovery::Completed;
}

SaveJournal::State SaveJournal::stateOf(const Entry &entry) const
{
    const auto isNewFile = [&entry](const struct stat &info) {
        return S_ISREG(info.st_mode) && quint64(info.st_dev) == entry.device && quint64(info.st_ino) == entry.inode;
    };
    struct stat info = {};
    if (FileOps::statEntry(m_dirFd, entry.target, info) && isNewFile(info))
        return State::Done;
    if (FileOps::statEntry(m_dirFd, entry.temporary, info) && isNewFile(info))
        return State::Pending;
    return State::Lost;
}

void SaveJournal::complete(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (stateOf(entry) != State::Pending)
            continue;
        if (::renameat(m_dirFd, native(entry.temporary).constData(), m_dirFd, native(entry.target).constData()) != 0)
            throw cannotCreate(entry.target);
        step();
    }
    if (!syncFolder())
        throw streamWriteError();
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
        const bool undone = entry.old.isEmpty()
            ? unlinkAt(m_dirFd, entry.target)
            : ::renameat(m_dirFd, native(entry.old).constData(), m_dirFd, native(entry.target).constData()) == 0;
        if (!undone)
            throw cannotCreate(entry.target);
        step();
    }
    dropTemporaries(entries);
    if (!syncFolder())
        throw streamWriteError();
    step();
    finish(entries);
}

void SaveJournal::finish(const QList<Entry> &entries)
{
    // The journal goes first: without it the second names below are plain leftovers.
    if (!unlinkAt(m_dirFd, FileName))
        throw cannotCreate(FileName);
    step();
    for (const Entry &entry : entries) {
        if (!entry.old.isEmpty()) {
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
        if (FileOps::isTemporaryName(entry.temporary) && stateOf(entry) != State::Done)
            unlinkAt(m_dirFd, entry.temporary);
        if (!entry.old.isEmpty() && stateOf(entry) != State::Done)
            unlinkAt(m_dirFd, entry.old);
    }
}

bool SaveJournal::syncFolder()
{
    return FileOps::sync(m_dirFd);
}

void SaveJournal::step()
{
    if (m_stepHook)
        m_stepHook();
}
