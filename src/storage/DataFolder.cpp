#include "storage/DataFolder.h"

#include "model/AppError.h"
#include "storage/FileErrors.h"
#include "storage/DataFiles.h"
#include "storage/FileOps.h"
#include "storage/FolderNote.h"
#include "storage/SaveJournal.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>

using FileErrors::cannotOpen;
using FileErrors::streamWriteError;

namespace {

AppError tooLarge(const QString &name)
{
    return AppError(QStringLiteral("Cannot open file %1: it is larger than %2 MiB")
                        .arg(name)
                        .arg(DataFolder::MaxFileSize / (1024 * 1024)));
}

bool isRegularFile(const Fd &fd, struct stat &info)
{
    return fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

DataFolder::DataFolder(const QString &path)
    : m_folder(::open(QFile::encodeName(path.isEmpty() ? QDir::currentPath() : path).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

DataFolder::DataFolder(Fd folder)
    : m_folder(std::move(folder))
{
}

DataFolder::~DataFolder()
{
    try {
        commit();
    } catch (const AppError &) {
        // Too late to report; every file is whole, old or new.
    }
}

// Only names the program itself puts temporaries beside: a name that merely looks like one may
// be the user's.
bool DataFolder::isOwnLeftover(const QString &entry)
{
    static const QStringList own = [] {
        QStringList names{SaveJournal::FileName, FolderNote::FileName};
        for (const QString &name : {DataFiles::IndulgenceSheet, DataFiles::HealthSheet, DataFiles::ExerciseSheet,
                                    DataFiles::HealthItems, DataFiles::IndulgenceItems, DataFiles::ExerciseItems,
                                    DataFiles::RunningTotal, DataFiles::Totals}) {
            // Backups beside the files were made by earlier versions.
            names << key(name) << key(name + QLatin1String(".bak"));
        }
        return names;
    }();
    const QString base = FileOps::temporaryBase(entry);
    return !base.isEmpty() && own.contains(key(base));
}

void DataFolder::removeLeftovers()
{
    if (!m_listed)
        relist();
    const QStringList names = m_entries;
    for (const QString &entry : names) {
        struct stat info = {};
        if (::fstatat(m_folder.get(), QFile::encodeName(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(info.st_mode))
            removeLinkedLeftovers(entry);
        if (!isOwnLeftover(entry) || !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(m_folder.get(), QFile::encodeName(entry).constData(), 0) == 0)
            m_entries.removeOne(entry);
    }
}

// A data file linked into another folder is replaced there, so a kill leaves its temporary there.
void DataFolder::removeLinkedLeftovers(const QString &entry)
{
    if (!isOwnLeftover(FileOps::temporaryName(entry)))
        return;
    const Fd link(::openat(m_folder.get(), QFile::encodeName(entry).constData(), O_PATH | O_CLOEXEC));
    struct stat linked = {};
    if (!link || ::fstat(link.get(), &linked) != 0 || !S_ISREG(linked.st_mode))
        return; // only a link to a regular file is ever written through
    const QString target = FileReplacement::pathOf(link.get());
    const qsizetype slash = target.lastIndexOf(u'/');
    if (slash < 0)
        return;
    const Fd folder(::open(QFile::encodeName(target.left(std::max<qsizetype>(slash, 1))).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QString name = target.mid(slash + 1);
    for (const QString &other : FileOps::entries(folder.get())) {
        struct stat info = {};
        if (FileOps::temporaryBase(other) == name && FileOps::statEntry(folder.get(), other, info)
            && S_ISREG(info.st_mode))
            ::unlinkat(folder.get(), QFile::encodeName(other).constData(), 0);
    }
}

void DataFolder::relist()
{
    m_listed = true;
    m_entries.clear();
    // Listed through the open folder, which stays the one the program started in.
    if (m_folder) {
        const QDir dir(QStringLiteral("/proc/self/fd/%1").arg(m_folder.get()));
        m_entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    }
}

QString DataFolder::existingName(const QString &name)
{
    if (!m_listed)
        relist();
    const QString *first = nullptr;
    for (const QString &entry : std::as_const(m_entries)) {
        if (entry == name)
            return entry;
        // Code-unit order, so the choice does not depend on the user's language settings.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!first || entry < *first))
            first = &entry;
    }
    return first ? *first : QString();
}

QString DataFolder::readText(const QString &name)
{
    FileRecord &record = m_files[key(name)];
    // The entry is settled here, once: the save writes this same one, whatever else turns up.
    record.diskName = existingName(name);
    if (record.diskName.isEmpty()) {
        record.state = ReadState::Missing;
        throw cannotOpen(name);
    }
    record.state = ReadState::Unreadable;
    record.bytes = readFile(record.diskName, name, record);
    refuseSecondName(name, record);
    TextEncoding::Decoded decoded = TextEncoding::decode(record.bytes);
    record.state = ReadState::Read;
    record.encoding = decoded.encoding;
    return decoded.text;
}

void DataFolder::refuseSecondName(const QString &name, const FileRecord &record) const
{
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const FileRecord &other = it.value();
        if (&other != &record && (other.state == ReadState::Read || other.state == ReadState::Failed)
            && other.device == record.device && other.inode == record.inode)
            throw AppError(QStringLiteral("Cannot open file %1: it is the same file as %2").arg(name, other.diskName));
    }
}

QByteArray DataFolder::readFile(const QString &diskName, const QString &name, FileRecord &record) const
{
    // The type is looked at before opening, and again on what was opened: only a regular file is
    // read, never a FIFO or device that could block or never end.
    struct stat info = {};
    const QByteArray entry = QFile::encodeName(diskName);
    if (::fstatat(m_folder.get(), entry.constData(), &info, 0) != 0 || !S_ISREG(info.st_mode))
        throw cannotOpen(name);
    if (info.st_size > MaxFileSize)
        throw tooLarge(name);
    const Fd fd = FileReplacement::openForReading(m_folder.get(), diskName);
    QByteArray bytes;
    if (!isRegularFile(fd, info) || !FileOps::readUpTo(fd.get(), MaxFileSize, bytes))
        throw cannotOpen(name);
    if (bytes.size() > MaxFileSize)
        throw tooLarge(name);
    record.device = info.st_dev;
    record.inode = info.st_ino;
    struct stat link = {};
    if (::fstatat(m_folder.get(), entry.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
        record.linkedPath = FileReplacement::pathOf(fd.get());
    return bytes;
}

void DataFolder::markFailed(const QString &name)
{
    m_files[key(name)].state = ReadState::Failed;
}

DataFolder::ReadState DataFolder::readState(const QString &name) const
{
    return m_files.value(key(name)).state;
}

void DataFolder::markDroppedRows(const QString &name)
{
    m_files[key(name)].droppedRows = true;
}

QStringList DataFolder::takeNotices()
{
    return std::exchange(m_notices, {});
}

void DataFolder::saveText(const QString &name, const QString &text)
{
    // What others did to the folder while the program ran counts, so the save looks afresh, once.
    if (!m_listedForSave) {
        relist();
        m_listedForSave = true;
    }
    FileRecord &record = m_files[key(name)];
    const bool held = record.state == ReadState::Read || record.state == ReadState::Failed
        || record.state == ReadState::Missing;
    const QString existing = record.diskName.isEmpty() ? existingName(name) : record.diskName;
    if (!held && !existing.isEmpty())
        return; // Its stored data never reached the program; writing would replace it with nothing.
    const QString diskName = existing.isEmpty() ? name : existing;
    TextEncoding::Encoded encoded = TextEncoding::encode(text, record.encoding);
    // The run did not change it: whatever file is there now, the user's or another program's,
    // stays. Only a file that is gone is made again, so that nothing the program holds is lost.
    struct stat info = {};
    if (record.state == ReadState::Read && encoded.bytes == record.bytes && !record.droppedRows
        && ::fstatat(m_folder.get(), QFile::encodeName(diskName).constData(), &info, 0) == 0
        && S_ISREG(info.st_mode))
        return;
    // The next start would refuse it, and the version on disk is still readable.
    if (encoded.bytes.size() > MaxFileSize)
        throw AppError(QStringLiteral("Cannot create file %1: it would be larger than %2 MiB")
                           .arg(name)
                           .arg(MaxFileSize / (1024 * 1024)));

    FileReplacement file(m_folder.get(), diskName, record.linkedPath, name);
    file.write(encoded.bytes);
    using Reason = VersionHistory::Reason;
    const Reason reason = record.state == ReadState::Failed ? Reason::Rejected
        : record.droppedRows                                ? Reason::DroppedRows
                                                            : Reason::Replaced;
    std::optional<QByteArray> expected;
    if (record.state == ReadState::Read || record.state == ReadState::Failed)
        expected = record.bytes;
    // The disk starts on it now, so that the syncs at commit() find most of the work done.
    file.startSync();
    m_held.push_back({std::move(file), name, diskName, reason, std::move(expected)});
    if (!m_entries.contains(diskName))
        m_entries.append(diskName);
    // What is on disk from now is this run's own: a second save is no change by someone else.
    record.diskName = diskName;
    record.bytes = encoded.bytes;
    record.encoding = encoded.encoding;
    record.droppedRows = false;
    record.state = ReadState::Read;
    if (!m_batch)
        commit();
}

// Whether what stands in the file's place now is not what the program last saw there.
bool DataFolder::changedOutside(const Held &held)
{
    const Fd fd = held.file.openCurrent();
    struct stat info = {};
    if (!held.expected)
        return bool(fd);
    QByteArray now;
    return !isRegularFile(fd, info) || info.st_size != held.expected->size()
        || !FileOps::readUpTo(fd.get(), held.expected->size(), now) || now != *held.expected;
}

void DataFolder::beginBatch()
{
    m_batch = true;
}

void DataFolder::commit()
{
    std::vector<Held> held = std::exchange(m_held, {});
    m_batch = false;
    // Every new file is on disk before any is put in place. A new file that cannot be synced
    // stops the rest, as an error in a save stops the saves after it; those before it still go.
    std::optional<AppError> failure;
    size_t synced = 0;
    while (synced < held.size() && held[synced].file.sync())
        ++synced;
    if (synced < held.size()) {
        failure = FileErrors::streamWriteError();
        held.erase(held.begin() + synced, held.end());
    }
    try {
        putInPlace(held);
    } catch (const AppError &error) {
        failure = error;
    }
    if (failure)
        throw *failure;
}

// The versions on disk go to the history first, then the journal puts every new file of this
// folder in place at once, so that after a kill at any moment the files are all old or all new.
void DataFolder::putInPlace(std::vector<Held> &held)
{
    if (held.empty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const bool kept = keepVersions(held, now);
    QList<SaveJournal::Rename> renames;
    for (Held &h : held) {
        if (!h.file.inOtherFolder()) {
            renames.append({h.file.newFileName(), h.file.entry()});
            // The journal uses the new file up, put in place or not.
            h.file.handedOver();
        }
    }
    if (!renames.isEmpty())
        SaveJournal(m_folder.get()).commit(renames);
    putInOtherFolders(held);
    if (!kept)
        return;
    try {
        VersionHistory(m_folder.get()).prune(now);
    } catch (const AppError &) {
        // Too many old versions is no reason to call a save failed.
    }
}

// Looked at just before the renames, so that a change another program made while the new files
// were written is kept as well, and told.
bool DataFolder::keepVersions(std::vector<Held> &held, const QDateTime &now)
{
    using Reason = VersionHistory::Reason;
    VersionHistory history(m_folder.get());
    QString stamp;
    for (Held &h : held) {
        if (h.reason != Reason::Rejected && changedOutside(h))
            h.reason = Reason::ChangedOutside;
        struct stat info = {};
        if (::fstatat(m_folder.get(), QFile::encodeName(h.entry).constData(), &info, 0) != 0)
            continue; // nothing to keep; a save that only creates files makes no history
        if (stamp.isEmpty())
            stamp = history.begin(now);
        if (!history.keep(h.entry, h.reason))
            continue;
        const QString where = VersionHistory::FolderName + u'/' + stamp + u'/' + h.entry;
        if (h.reason == Reason::ChangedOutside)
            m_notices << QStringLiteral("Another program changed %1 while Vivelta ran; its version is kept in %2.")
                             .arg(h.name, where);
        else if (h.reason == Reason::DroppedRows)
            m_notices << QStringLiteral("%1 held rows beyond the last that Vivelta keeps; the whole file is kept in %2.")
                             .arg(h.name, where);
    }
    if (stamp.isEmpty())
        return false;
    history.finish();
    return true;
}

// A link's target in another folder is put in place there, each on its own, after the others.
void DataFolder::putInOtherFolders(std::vector<Held> &held)
{
    for (Held &h : held) {
        if (!h.file.inOtherFolder())
            continue;
        h.file.putInPlace();
        if (!FileReplacement::syncFolder(h.file.folder()))
            throw FileErrors::streamWriteError();
    }
}
