#include "storage/DataFolder.h"

#include "model/AppError.h"
#include "storage/SaveJournal.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>

namespace {

AppError cannotOpen(const QString &name)
{
    return AppError(QStringLiteral("Cannot open file %1").arg(name));
}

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

// Reads to the end, at most limit + 1 bytes, so a file that grows without end is cut short and a
// result longer than the limit tells that the file is too large.
bool readAll(const Fd &fd, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        bytes.append(buffer, qsizetype(std::min<qint64>(n, limit + 1 - bytes.size())));
    }
    return true;
}

} // namespace

DataFolder::DataFolder(const QString &path)
    : m_folder(::open(QFile::encodeName(path.isEmpty() ? QDir::currentPath() : path).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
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

void DataFolder::removeLeftovers()
{
    if (!m_listed)
        relist();
    const QStringList names = m_entries;
    for (const QString &entry : names) {
        struct stat info = {};
        if (!FileReplacement::isLeftover(entry)
            || ::fstatat(m_folder.get(), QFile::encodeName(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(m_folder.get(), QFile::encodeName(entry).constData(), 0) == 0)
            m_entries.removeOne(entry);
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
    TextEncoding::Decoded decoded = TextEncoding::decode(record.bytes);
    record.state = ReadState::Read;
    record.encoding = decoded.encoding;
    return decoded.text;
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
    if (!isRegularFile(fd, info) || !readAll(fd, bytes, MaxFileSize))
        throw cannotOpen(name);
    if (bytes.size() > MaxFileSize)
        throw tooLarge(name);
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

    FileReplacement file(m_folder.get(), diskName, record.linkedPath, name);
    const bool theirs = file.exists() && (record.state != ReadState::Read || changedSinceRead(file, record));
    // What the program could not read, or what someone else wrote meanwhile, may matter to the
    // user: it is kept beside the new file.
    if (theirs)
        backUp(file, diskName);
    record.diskName = diskName;
    TextEncoding::Encoded encoded = TextEncoding::encode(text, record.encoding);
    // A file that already holds exactly these bytes would only cost a sync.
    if (file.exists() && !theirs && encoded.bytes == record.bytes)
        return;
    file.write(encoded.bytes);
    // The version it replaces goes to the history, marked when it was not simply this run's own.
    VersionHistory::Reason reason = VersionHistory::Reason::Replaced;
    if (theirs)
        reason = record.state == ReadState::Failed ? VersionHistory::Reason::Rejected
                                                   : VersionHistory::Reason::ChangedOutside;
    place(std::move(file), diskName, reason);
    // What is on disk now is this run's own: a second save is no change by someone else.
    record.bytes = encoded.bytes;
    record.encoding = encoded.encoding;
    if (record.state == ReadState::Missing || record.state == ReadState::Failed)
        record.state = ReadState::Read;
}

bool DataFolder::changedSinceRead(const FileReplacement &file, const FileRecord &record) const
{
    if (file.current().st_size != record.bytes.size())
        return true;
    const Fd fd = file.openCurrent();
    struct stat info = {};
    QByteArray now;
    return !isRegularFile(fd, info) || !readAll(fd, now, record.bytes.size()) || now != record.bytes;
}

void DataFolder::backUp(const FileReplacement &file, const QString &diskName)
{
    const QString backupName = diskName + QLatin1String(".bak");
    const QString existing = existingName(backupName);
    const QString entry = existing.isEmpty() ? backupName : existing;
    // Whatever stands there and is no regular file is not ours to replace.
    FileReplacement backup(m_folder.get(), entry, QString(), entry);
    const Fd in = file.openCurrent();
    struct stat info = {};
    if (!isRegularFile(in, info))
        throw cannotOpen(diskName);
    // The backup gets the permissions of the file it keeps, not those of an older backup.
    backup.keepModeOf(info);
    backup.copyFrom(in);
    place(std::move(backup), entry, VersionHistory::Reason::Replaced);
}

void DataFolder::place(FileReplacement &&file, const QString &entry, VersionHistory::Reason reason)
{
    if (file.inOtherFolder()) {
        // A link's target in another folder: put in place and synced at once.
        file.syncAndPutInPlace();
        FileReplacement::syncFolder(file.folder());
        return;
    }
    // The disk starts on it now, so that the syncs at commit() find most of the work done and one
    // journal commit of the file system covers the whole batch.
    file.startSync();
    m_held.push_back({std::move(file), reason});
    if (!m_entries.contains(entry))
        m_entries.append(entry);
    if (!m_batch)
        commit();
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
        failure = AppError(QStringLiteral("Stream write error"));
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

// The versions on disk go to the history first, then the journal puts every new file in place at
// once, so that after a kill at any moment the files are all old or all new.
void DataFolder::putInPlace(std::vector<Held> &held)
{
    if (held.empty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    VersionHistory history(m_folder.get());
    // A save that only creates files (the first in a fresh folder) has no version to keep.
    const bool replacesAny = std::any_of(held.begin(), held.end(), [](const Held &h) { return h.file.exists(); });
    if (replacesAny)
        history.begin(now);
    QList<SaveJournal::Rename> renames;
    for (Held &h : held) {
        if (h.file.exists())
            history.keep(h.file.entry(), h.reason);
        renames.append({h.file.newFileName(), h.file.entry()});
    }
    if (replacesAny)
        history.finish();
    // The journal uses the new files up, put in place or not.
    for (Held &h : held)
        h.file.handedOver();
    SaveJournal(m_folder.get()).commit(renames);
    if (!replacesAny)
        return;
    try {
        history.prune(now);
    } catch (const AppError &) {
        // Too many old versions is no reason to call a save failed.
    }
}
