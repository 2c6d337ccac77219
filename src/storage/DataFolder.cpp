#include "storage/DataFolder.h"

#include "model/AppError.h"
#include "model/Clock.h"
#include "storage/FileErrors.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchivePaths.h"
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
                        .arg(DataFolder::maxSizeOf(name) / (1024 * 1024)));
}

bool isRegularFile(const Fd &fd, struct stat &info)
{
    return fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}

QString notRegular(const struct stat &info)
{
    return S_ISDIR(info.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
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

// Only commit() saves: a folder that goes without one leaves every file as it was.
DataFolder::~DataFolder() = default;

// Only names the program itself puts temporaries beside: a name that merely looks like one may
// be the user's.
bool DataFolder::isOwnLeftover(const QString &entry)
{
    static const QStringList own = [] {
        QStringList names{key(SaveJournal::FileName), key(FolderNote::FileName)};
        for (const QString &name : DataFiles::all()) {
            // ".bak" backups beside the files are what Vivelta 1.0.0 made; their temporaries can
            // stop being cleaned up when folders of 1.0.0 are no longer read.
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
    VersionHistory(m_folder.get()).removeLeftovers();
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
    FileOps::removeTemporariesOf(folder.get(), target.mid(slash + 1));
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
    if (ArchivePaths::isArchivePath(name))
        return exists(name) ? name : QString();
    if (!m_listed)
        relist();
    return DataFiles::entryFor(m_entries, name);
}

Fd DataFolder::openCurrent(const QString &diskName) const
{
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), diskName);
    return place ? FileReplacement::openForReading(place.folder, place.entry) : Fd();
}

bool DataFolder::isStillFile(const QString &diskName) const
{
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), diskName);
    struct stat info = {};
    return place && ::fstatat(place.folder, FileOps::native(place.entry).constData(), &info, 0) == 0
        && S_ISREG(info.st_mode);
}

bool DataFolder::exists(const QString &diskName) const
{
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), diskName);
    struct stat info = {};
    return place && ::fstatat(place.folder, FileOps::native(place.entry).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

qint64 DataFolder::maxSizeOf(const QString &name)
{
    return key(name) == key(DataFiles::Archive) ? ArchiveFile::MaxFileSize : MaxFileSize;
}

void DataFolder::remove(const QString &name)
{
    FileRecord &record = m_files[key(name)];
    if (record.state != ReadState::Read && record.state != ReadState::Failed)
        return; // what the run did not read stays
    Held save;
    save.name = name;
    save.entry = record.diskName;
    save.removal = true;
    save.reason = record.state == ReadState::Failed ? VersionHistory::Reason::Rejected : VersionHistory::Reason::Replaced;
    save.expected = record.bytes;
    m_held.push_back(std::move(save));
    if (!m_batch)
        commit();
}

QString DataFolder::readText(const QString &name)
{
    FileRecord &record = m_files[key(name)];
    readRecord(name, record);
    TextEncoding::Decoded decoded = TextEncoding::decode(record.bytes);
    record.state = ReadState::Read;
    record.encoding = decoded.encoding;
    return decoded.text;
}

QByteArray DataFolder::readBytes(const QString &name)
{
    FileRecord &record = m_files[key(name)];
    readRecord(name, record);
    record.state = ReadState::Read;
    return record.bytes;
}

void DataFolder::readRecord(const QString &name, FileRecord &record)
{
    // The entry is settled here, once: the save writes this same one, whatever else turns up.
    record.diskName = existingName(name);
    if (record.diskName.isEmpty()) {
        record.state = ReadState::Missing;
        throw cannotOpen(name);
    }
    record.state = ReadState::Unreadable;
    record.bytes = readFile(record.diskName, name, record);
    refuseSecondName(name, record);
}

void DataFolder::refuseSecondName(const QString &name, const FileRecord &record) const
{
    // The archive's files are replaced by a rename alone, never written through: a second name
    // of one keeps what it held.
    if (ArchivePaths::isArchivePath(name))
        return;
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
    // read, never a FIFO or device that could block or never end. A file of the archive's folder is
    // never read through a link.
    const bool followLink = !ArchivePaths::isArchivePath(name);
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), diskName);
    if (!place)
        throw cannotOpen(name, FileErrors::reasonOf(errno));
    struct stat info = {};
    const QByteArray entry = QFile::encodeName(place.entry);
    if (::fstatat(place.folder, entry.constData(), &info, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        throw cannotOpen(name, FileErrors::reasonOf(errno));
    if (!S_ISREG(info.st_mode))
        throw cannotOpen(name, notRegular(info));
    const qint64 maxSize = maxSizeOf(name);
    if (info.st_size > maxSize)
        throw tooLarge(name);
    const Fd fd = followLink ? FileReplacement::openForReading(place.folder, place.entry)
                             : Fd(::openat(place.folder, entry.constData(),
                                           O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        throw cannotOpen(name, FileErrors::reasonOf(errno));
    QByteArray bytes;
    if (!isRegularFile(fd, info))
        throw cannotOpen(name, notRegular(info));
    if (!FileOps::readUpTo(fd.get(), maxSize, bytes))
        throw cannotOpen(name, FileErrors::reasonOf(errno));
    if (bytes.size() > maxSize)
        throw tooLarge(name);
    record.device = info.st_dev;
    record.inode = info.st_ino;
    struct stat link = {};
    if (followLink && ::fstatat(place.folder, entry.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(link.st_mode))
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

QStringList DataFolder::takeFailureReport()
{
    return std::exchange(m_failureReport, {});
}

void DataFolder::saveText(const QString &name, const QString &text)
{
    hold(name, TextEncoding::encode(text, m_files[key(name)].encoding));
}

void DataFolder::saveBytes(const QString &name, const QByteArray &bytes)
{
    hold(name, {bytes, Encoding::Utf8});
}

void DataFolder::hold(const QString &name, TextEncoding::Encoded encoded)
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
    // The run did not change it: whatever file is there now, the user's or another program's,
    // stays. Only a file that is gone is made again, so that nothing the program holds is lost.
    if (record.state == ReadState::Read && encoded.bytes == record.bytes && !record.droppedRows && isStillFile(diskName))
        return;
    using Reason = VersionHistory::Reason;
    Held save;
    save.name = name;
    save.entry = diskName;
    save.reason = record.state == ReadState::Failed ? Reason::Rejected
        : record.droppedRows                        ? Reason::DroppedRows
                                                    : Reason::Replaced;
    if (record.state == ReadState::Read || record.state == ReadState::Failed)
        save.expected = record.bytes;
    save.text = std::move(encoded);
    try {
        // The next start would refuse it, and the version on disk is still readable.
        if (save.text.bytes.size() > maxSizeOf(name))
            throw FileErrors::tooLargeToCreate(name, maxSizeOf(name));
        // A file of the archive goes into its folder, made for it when it is new.
        ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), diskName, true);
        if (!place)
            throw FileErrors::cannotCreate(name, FileErrors::reasonOf(errno));
        const int folder = place.folder;
        // What a kill left beside it there goes now: the start cleans only the data folder itself,
        // so that it never looks through the years.
        if (ArchivePaths::isArchivePath(diskName))
            FileOps::removeTemporariesOf(folder, place.entry);
        save.folder = std::move(place.owned);
        FileReplacement file(folder, place.entry, record.linkedPath, name);
        file.write(save.text.bytes);
        // The disk starts on it now, so that the syncs at commit() find most of the work done.
        file.startSync();
        save.file.emplace(std::move(file));
    } catch (const AppError &error) {
        save.failure = error;
    }
    m_held.push_back(std::move(save));
    if (!m_batch)
        commit();
}

void DataFolder::cannotSave(const QString &name, const AppError &why)
{
    Held save;
    save.name = name;
    save.entry = name;
    save.failure = why;
    save.unknown = true;
    m_held.push_back(std::move(save));
    if (!m_batch)
        commit();
}

// Whether what stands in the file's place now is not what the program last saw there.
bool DataFolder::changedOutside(const Held &held) const
{
    const Fd fd = held.file ? held.file->openCurrent() : openCurrent(held.entry);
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
    if (held.empty())
        return;
    // Every new file is on disk before any is put in place; one that is not makes the whole save
    // fail, as one that could not be written does.
    for (Held &h : held) {
        if (!h.failure && h.file && !h.file->sync())
            h.failure = FileErrors::cannotSync(h.name, FileErrors::reasonOf(errno));
    }
    for (const Held &h : held) {
        if (h.failure) {
            const AppError first = *h.failure;
            fail(held, first);
        }
    }
    try {
        putInPlace(held);
    } catch (const AppError &error) {
        fail(held, error);
    }
    settle(held);
}

// What is on disk from now is this run's own: a later save is no change by someone else.
void DataFolder::settle(const std::vector<Held> &held)
{
    for (const Held &h : held) {
        FileRecord &record = m_files[key(h.name)];
        record.diskName = h.entry;
        record.bytes = h.text.bytes;
        record.encoding = h.text.encoding;
        record.droppedRows = false;
        record.state = h.removal ? ReadState::Missing : ReadState::Read;
        if (ArchivePaths::isArchivePath(h.entry))
            continue;
        if (h.removal)
            m_entries.removeOne(h.entry);
        else if (!m_entries.contains(h.entry))
            m_entries.append(h.entry);
    }
}

// The files of a save change together or not at all: a save that failed replaced nothing (but a
// file a link leads into another folder, which is replaced on its own after the others). What
// the run would have written is kept in the history instead, and the report says all of it.
void DataFolder::fail(std::vector<Held> &held, const AppError &error)
{
    const auto sentence = [](QString text) { return text.endsWith(u'.') ? text : text + u'.'; };
    QStringList placed;
    QStringList report;
    for (const Held &h : held) {
        if (h.placed)
            placed << h.name;
        else if (h.failure)
            report << sentence(h.failure->detail());
    }
    if (report.isEmpty())
        report << sentence(error.detail());
    if (placed.isEmpty())
        report.prepend(QStringLiteral("Vivelta could not save the data files. None of them was replaced: the files "
                                      "as they were are kept."));
    else
        report.prepend(QStringLiteral("Vivelta could not save every data file: %1 went in place, the other files "
                                      "as they were are kept.")
                           .arg(placed.join(QLatin1String(", "))));
    // The new files not put in place go first: on a full disk their room may hold the history's.
    for (Held &h : held) {
        if (!h.placed)
            h.file.reset();
    }
    try {
        const QString stamp = keepUnsaved(held);
        report << QStringLiteral("What this run would have saved is kept in %1/%2; \"vivelta --restore %2\" puts "
                                 "it in place.")
                      .arg(VersionHistory::FolderName, stamp);
    } catch (const AppError &notKept) {
        report << sentence(QStringLiteral("What this run would have saved could not be kept: %1").arg(notKept.detail()));
    }
    m_failureReport = report;
    std::vector<Held> placedOnes;
    for (Held &h : held) {
        if (h.placed)
            placedOnes.push_back(std::move(h));
    }
    settle(placedOnes);
    held.clear();
    throw error;
}

// All the new versions of the save in one stamp, or none: a stamp with some of them would put a
// set back that contradicts itself.
QString DataFolder::keepUnsaved(const std::vector<Held> &held)
{
    VersionHistory history(m_folder.get());
    const QString stamp = history.begin(Clock::now());
    for (const Held &h : held) {
        if (h.unknown || h.removal)
            continue;
        const ArchivePaths::Place place = ArchivePaths::placeOf(m_folder.get(), h.entry);
        struct stat info = {};
        const unsigned mode
            = place && ::fstatat(place.folder, FileOps::native(place.entry).constData(), &info, 0) == 0
            ? unsigned(info.st_mode & 0777)
            : 0644;
        history.keepContent(h.entry, h.text.bytes, VersionHistory::Reason::NotSaved, mode);
    }
    history.finish();
    return stamp;
}

// The versions on disk go to the history first, then the journal puts every new file of this
// folder in place at once, so that after a kill at any moment the files are all old or all new.
void DataFolder::putInPlace(std::vector<Held> &held)
{
    const QDateTime now = Clock::now();
    const bool kept = keepVersions(held, now);
    QList<SaveJournal::Rename> renames;
    for (Held &h : held) {
        if (h.removal) {
            renames.append({QString(), h.entry});
        } else if (!h.file->inOtherFolder()) {
            const QString folder = ArchivePaths::folderOf(h.entry);
            renames.append({folder.isEmpty() ? h.file->newFileName() : folder + u'/' + h.file->newFileName(), h.entry});
            // The journal uses the new file up, put in place or not.
            h.file->handedOver();
        }
    }
    if (!renames.isEmpty())
        SaveJournal(m_folder.get()).commit(renames);
    for (Held &h : held)
        h.placed = h.removal || !h.file->inOtherFolder();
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
        if (!isStillFile(h.entry))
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
        if (h.removal || !h.file->inOtherFolder())
            continue;
        h.file->putInPlace();
        h.placed = true;
        if (!FileReplacement::syncFolder(h.file->folder()))
            throw FileErrors::cannotSync(h.name, FileErrors::reasonOf(errno));
    }
}
