#include "storage/DataFolder.h"

#include "model/AppError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

AppError cannotCreate(const QString &name)
{
    return AppError(QStringLiteral("Cannot create file %1").arg(name));
}

AppError streamWriteError()
{
    return AppError(QStringLiteral("Stream write error"));
}

// A file descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

QByteArray native(const QString &name)
{
    return QFile::encodeName(name);
}

bool statAt(int dirFd, const QString &name, struct stat &info, bool followLinks)
{
    return ::fstatat(dirFd, native(name).constData(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

// Never blocks, whatever the entry has become since it was looked at: a FIFO opened without
// O_NONBLOCK waits for a writer forever.
Fd openForReading(int dirFd, const QString &name)
{
    return Fd(::openat(dirFd, native(name).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool isRegularFile(const Fd &fd, struct stat &info)
{
    return fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads to the end, at most limit + 1 bytes, so a file that grows without end is cut short and
// a result longer than the limit tells that the file is too large.
bool readAll(const Fd &fd, QByteArray &bytes, qint64 limit, qint64 sizeHint)
{
    // Exactly the size the file had, and the byte that tells whether it grew: the content is
    // kept for as long as the folder is open, and resize() would round it up to a power of two.
    bytes = QByteArray(qsizetype(std::min(sizeHint, limit) + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                break;
            bytes.resize(qsizetype(std::min<qint64>(qint64(filled) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return true;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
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

// Makes bytes hold the text narrowed to a byte a character, in the room they already have when it
// is enough; false when the text is not all ASCII, the bytes then being of no use.
bool narrowInto(QByteArray &bytes, QStringView text)
{
    if (bytes.isDetached() && bytes.capacity() >= text.size())
        bytes.resize(text.size());
    else
        bytes = QByteArray(text.size(), Qt::Uninitialized);
    return TextEncoding::writeAscii(text, bytes.data());
}

bool copyAll(const Fd &from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!writeAll(to, buffer, n))
            return false;
    }
}

bool syncToDisk(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    // EINVAL: the file system cannot sync at all, which is no sign of lost data.
    return result == 0 || errno == EINVAL;
}

// The path of the file an open descriptor stands for, links resolved.
QString pathOf(int fd)
{
    char buffer[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return QString();
    return QFile::decodeName(QByteArray(buffer, n));
}

// Where a link leads, or an empty text for a dangling one.
QString linkedPathOf(int dirFd, const QString &name)
{
    const Fd fd(::openat(dirFd, native(name).constData(), O_PATH | O_CLOEXEC));
    return fd ? pathOf(fd.get()) : QString();
}

// Temporary files carry this mark, so that only this program's own leftovers are ever removed.
const QString TempMark = QStringLiteral(".vivelta-");

QString temporaryName(const QString &name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(6, Qt::Uninitialized);
    for (QChar &c : suffix)
        c = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return u'.' + name + TempMark + suffix;
}

bool isLeftover(const QString &entry)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.vivelta-[A-Za-z0-9]{6}$"));
    return pattern.match(entry).hasMatch();
}

// The replacement keeps the old file's permissions and, where we may, its owner.
void keepModeAndOwner(int fd, const struct stat &like)
{
    // Who the program runs as does not change while it runs: asked once, not once a file.
    static const bool isRoot = ::geteuid() == 0;
    if (isRoot && ::fchown(fd, like.st_uid, like.st_gid) != 0) {
        // Best effort: the content matters more than who owns it.
    }
    ::fchmod(fd, like.st_mode & 07777);
}

// Writes a new file under a temporary name in the folder and returns it open, its name in
// tempName. Throws with the name as given; nothing is left behind on failure.
Fd writeTemporary(int dirFd, const QString &entry, const struct stat *like, const QString &name,
                  const std::function<bool(int fd)> &fill, QByteArray &tempName)
{
    Fd out;
    for (int attempt = 0; attempt < 100 && !out; ++attempt) {
        tempName = native(temporaryName(entry));
        out = Fd(::openat(dirFd, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out && errno != EEXIST)
            break;
    }
    if (!out)
        throw cannotCreate(name);
    if (like)
        keepModeAndOwner(out.get(), *like);
    if (!fill(out.get())) {
        ::unlinkat(dirFd, tempName.constData(), 0);
        throw streamWriteError();
    }
    return out;
}

// Writes a new file under a temporary name in the folder, then renames it over the entry. The
// entry is replaced only once the new content is complete and on disk, so a kill or a full disk
// at any moment leaves the old file or the new one, whole. Throws with the name as given.
void replaceEntry(int dirFd, const QString &entry, const struct stat *like, const QString &name,
                  const std::function<bool(int fd)> &fill)
{
    QByteArray temp;
    const Fd out = writeTemporary(dirFd, entry, like, name, fill, temp);
    if (!syncToDisk(out.get())) {
        ::unlinkat(dirFd, temp.constData(), 0);
        throw streamWriteError();
    }
    if (::renameat(dirFd, temp.constData(), dirFd, native(entry).constData()) != 0) {
        ::unlinkat(dirFd, temp.constData(), 0);
        throw cannotCreate(name);
    }
}

} // namespace

// Where a save writes: our folder, or for a link the folder of the file it leads to.
struct DataFolder::Target
{
    int dirFd = -1;
    Fd ownDir; // open only when the target lies in another folder
    QString name;
    bool exists = false;
    struct stat info = {};
};

// A replacement of a batch: its new content written under a temporary name, not yet in place.
struct DataFolder::Held
{
    Fd file;
    QByteArray temp;
    QByteArray entry;
    QString name;
};

DataFolder::DataFolder(const QString &path)
    : m_path(path.isEmpty() ? QDir::currentPath() : path)
{
    m_dirFd = ::open(native(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

DataFolder::~DataFolder()
{
    try {
        commit();
    } catch (const AppError &) {
        // Too late to report; every file is whole, old or new.
    }
    if (m_dirFd >= 0)
        ::close(m_dirFd);
}

bool DataFolder::lock()
{
    // Without a folder there is nothing to share; the reads and writes report it themselves.
    if (m_dirFd < 0)
        return true;
    // flock belongs to this open folder: the kernel drops it when the process ends, however.
    int result;
    do {
        result = ::flock(m_dirFd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

QByteArray DataFolder::identity() const
{
    struct stat st;
    if (m_dirFd < 0 || ::fstat(m_dirFd, &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev), 16) + '-' + QByteArray::number(quint64(st.st_ino), 16);
}

void DataFolder::removeLeftovers()
{
    const QStringList names = entries();
    for (const QString &entry : names) {
        struct stat info = {};
        if (!isLeftover(entry) || !statAt(m_dirFd, entry, info, false) || !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(m_dirFd, native(entry).constData(), 0) == 0)
            forgetEntry(entry);
    }
}

const QStringList &DataFolder::entries() const
{
    if (!m_listed)
        relist();
    return m_entries;
}

void DataFolder::relist() const
{
    m_listed = true;
    m_entries.clear();
    if (m_dirFd < 0 || ::lseek(m_dirFd, 0, SEEK_SET) != 0)
        return;
    // Read straight from the folder's own descriptor: a directory stream would need a duplicate
    // of it, which fdopendir then checks again, four calls to the system more for each listing.
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t n = ::getdents64(m_dirFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                m_entries.append(name);
        }
    }
}

void DataFolder::forgetEntry(const QString &diskName)
{
    m_entries.removeOne(diskName);
}

QString DataFolder::existingName(const QString &name) const
{
    const QString *first = nullptr;
    for (const QString &entry : entries()) {
        if (entry == name)
            return entry;
        // Code-unit order, so the choice does not depend on the user's language settings.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!first || entry < *first))
            first = &entry;
    }
    return first ? *first : QString();
}

QByteArray DataFolder::readBytes(const QString &name, TextEncoding::Kind &kind)
{
    FileRecord &record = m_files[key(name)];
    // The entry is settled here, once: the save writes this same one, whatever else turns up.
    record.diskName = existingName(name);
    if (record.diskName.isEmpty()) {
        record.state = ReadState::Missing;
        throw cannotOpen(name);
    }
    return readBytesFrom(record.diskName, name, record, kind);
}

QString DataFolder::readText(const QString &name)
{
    TextEncoding::Kind kind;
    const QByteArray bytes = readBytes(name, kind);
    return TextEncoding::decode(bytes, kind);
}

QByteArray DataFolder::readBytesFrom(const QString &diskName, const QString &name, FileRecord &record,
                                     TextEncoding::Kind &kind)
{
    record.state = ReadState::Unreadable;
    // The type is looked at before opening, and again on what was opened: only a regular file is
    // read, never a FIFO or device that could block or never end. The entry itself is looked at
    // first; only a link needs a second look, at what it leads to.
    struct stat entry = {};
    if (!statAt(m_dirFd, diskName, entry, false))
        throw cannotOpen(name);
    const bool isLink = S_ISLNK(entry.st_mode);
    struct stat info = entry;
    if (isLink && !statAt(m_dirFd, diskName, info, true))
        throw cannotOpen(name);
    if (!S_ISREG(info.st_mode))
        throw cannotOpen(name);
    if (info.st_size > MaxFileSize)
        throw tooLarge(name);
    const Fd fd = openForReading(m_dirFd, diskName);
    if (!isRegularFile(fd, info))
        throw cannotOpen(name);
    QByteArray bytes;
    if (!readAll(fd, bytes, MaxFileSize, info.st_size))
        throw cannotOpen(name);
    if (bytes.size() > MaxFileSize)
        throw tooLarge(name);

    if (isLink)
        record.linkedPath = pathOf(fd.get());
    kind = TextEncoding::kindOf(bytes);
    record.state = ReadState::Read;
    record.encoding = TextEncoding::encodingOf(kind);
    record.bytes = bytes;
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

Encoding DataFolder::encoding(const QString &name) const
{
    return m_files.value(key(name)).encoding;
}

void DataFolder::writeText(const QString &name, const QString &text)
{
    FileRecord &record = m_files[key(name)];
    if (record.diskName.isEmpty())
        record.diskName = existingName(name);
    if (record.diskName.isEmpty())
        record.diskName = name;
    store(record, name, text, targetFor(record.diskName, name, record), true);
}

void DataFolder::saveText(const QString &name, const QString &text)
{
    save(name, [&](FileRecord &record, const Target &target, bool mustWrite) {
        store(record, name, text, target, mustWrite);
    });
}

void DataFolder::saveAscii(const QString &name, const QByteArray &bytes)
{
    save(name, [&](FileRecord &record, const Target &target, bool mustWrite) {
        storeAscii(record, name, bytes, target, mustWrite);
    });
}

void DataFolder::save(const QString &name, const std::function<void(FileRecord &, const Target &, bool)> &storeIn)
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

    const Target target = targetFor(diskName, name, record);
    const bool theirs = target.exists && (record.state != ReadState::Read || changedSinceRead(target, record));
    if (theirs) {
        // What the program could not read, or what someone else wrote meanwhile, may matter to
        // the user: it is kept beside the new file.
        backUp(target, diskName);
    }
    record.diskName = diskName;
    storeIn(record, target, !target.exists || theirs);
}

void DataFolder::store(FileRecord &record, const QString &name, const QString &text, const Target &target,
                       bool mustWrite)
{
    const struct stat *like = target.exists ? &target.info : nullptr;
    // When the file already holds exactly these bytes, as read, replacing it would only cost a
    // sync. ASCII, nearly every data file, has the same bytes in either encoding: it is narrowed
    // into the spare room the folder keeps, which after the write becomes the copy of the file
    // and leaves the old copy's room spare. A save so takes no fresh memory for the file.
    if (narrowInto(m_spare, text)) {
        if (!mustWrite && m_spare == record.bytes)
            return;
        const QByteArray &bytes = m_spare;
        replace(target.dirFd, target.name, like, name,
                [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
        // What is on disk now is this run's own: a second save is no change by someone else.
        std::swap(record.bytes, m_spare);
    } else {
        const Encoding encoding = TextEncoding::encodingFor(text, record.encoding);
        const QByteArray bytes = TextEncoding::encode(text, encoding);
        if (!mustWrite && bytes == record.bytes)
            return;
        replace(target.dirFd, target.name, like, name,
                [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
        record.bytes = bytes;
        record.encoding = encoding;
    }
    noteStored(record);
}

void DataFolder::storeAscii(FileRecord &record, const QString &name, const QByteArray &bytes, const Target &target,
                            bool mustWrite)
{
    // ASCII has the same bytes in either encoding, so the file keeps the one it has, as store()
    // would keep it; the bytes given are written and kept as they are.
    if (!mustWrite && bytes == record.bytes)
        return;
    replace(target.dirFd, target.name, target.exists ? &target.info : nullptr, name,
            [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
    record.bytes = bytes;
    noteStored(record);
}

void DataFolder::noteStored(FileRecord &record)
{
    if (record.state == ReadState::Missing || record.state == ReadState::Failed)
        record.state = ReadState::Read;
}

DataFolder::Target DataFolder::targetFor(const QString &diskName, const QString &name,
                                         const FileRecord &record) const
{
    Target target;
    target.dirFd = m_dirFd;
    target.name = diskName;
    if (m_dirFd < 0)
        throw cannotCreate(name);
    struct stat entry = {};
    if (!statAt(m_dirFd, diskName, entry, false)) {
        if (errno != ENOENT)
            throw cannotCreate(name);
        return target;
    }
    target.exists = true;
    target.info = entry;
    if (S_ISREG(entry.st_mode))
        return target;
    // Devices, FIFOs and folders are never replaced. A link is written through, and kept, only
    // while it leads to the regular file that was read.
    const QString linked = S_ISLNK(entry.st_mode) ? linkedPathOf(m_dirFd, diskName) : QString();
    if (linked.isEmpty() || linked != record.linkedPath)
        throw cannotCreate(name);
    const qsizetype slash = linked.lastIndexOf(u'/');
    target.ownDir = Fd(::open(native(linked.left(std::max<qsizetype>(slash, 1))).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    target.dirFd = target.ownDir.get();
    target.name = linked.mid(slash + 1);
    if (!target.ownDir || !statAt(target.dirFd, target.name, target.info, false) || !S_ISREG(target.info.st_mode))
        throw cannotCreate(name);
    return target;
}

bool DataFolder::changedSinceRead(const Target &target, const FileRecord &record) const
{
    if (target.info.st_size != record.bytes.size())
        return true;
    const Fd fd = openForReading(target.dirFd, target.name);
    struct stat info = {};
    if (!isRegularFile(fd, info))
        return true;
    // Compared piece by piece: no copy of the file is kept. The pieces are as large as the one
    // copyAll uses, so that a data file of usual size takes one read and the read that ends it.
    char buffer[65536];
    qsizetype at = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || at + n > record.bytes.size())
            return true;
        if (n == 0)
            return at != record.bytes.size();
        if (std::memcmp(buffer, record.bytes.constData() + at, size_t(n)) != 0)
            return true;
        at += n;
    }
}

void DataFolder::backUp(const Target &target, const QString &diskName)
{
    const QString backupName = diskName + QLatin1String(".bak");
    const QString existing = existingName(backupName);
    const QString entry = existing.isEmpty() ? backupName : existing;
    struct stat info = {};
    if (statAt(m_dirFd, entry, info, false) && !S_ISREG(info.st_mode))
        throw cannotCreate(entry); // whatever stands there is not ours to replace
    const Fd in = openForReading(target.dirFd, target.name);
    if (!isRegularFile(in, info))
        throw cannotOpen(diskName);
    // The backup gets the permissions of the file it keeps, not those of an older backup. It is
    // copied by streaming: the file may have grown without bound since the program read it.
    replace(m_dirFd, entry, &info, entry, [&in](int fd) { return copyAll(in, fd); });
}

void DataFolder::replace(int dirFd, const QString &entry, const struct stat *like, const QString &name,
                         const std::function<bool(int fd)> &fill)
{
    if (m_batch && dirFd == m_dirFd) {
        Held held;
        held.file = writeTemporary(dirFd, entry, like, name, fill, held.temp);
        // The disk starts on it now, so that the syncs at commit() find most of the work done and
        // one journal commit of the file system covers the whole batch.
        ::sync_file_range(held.file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        held.entry = native(entry);
        held.name = name;
        m_held.push_back(std::move(held));
    } else {
        replaceEntry(dirFd, entry, like, name, fill);
    }
    noteWritten(dirFd, entry);
}

void DataFolder::noteWritten(int dirFd, const QString &entry)
{
    if (dirFd != m_dirFd) {
        syncToDisk(dirFd); // another folder, reached through a link: synced at once
        return;
    }
    m_needsSync = true;
    if (!m_entries.contains(entry))
        m_entries.append(entry);
}

void DataFolder::beginBatch()
{
    m_batch = true;
}

void DataFolder::commit()
{
    std::vector<Held> held = std::exchange(m_held, {});
    m_batch = false;
    // Every new file is on disk before any is put in place, and they go in place in the order they
    // were saved (a backup before the file it keeps). The first failure stops the rest, as an
    // error in a save stops the saves after it; their old files stay.
    std::optional<AppError> failure;
    size_t placed = 0;
    size_t synced = 0;
    while (synced < held.size() && syncToDisk(held[synced].file.get()))
        ++synced;
    if (synced < held.size())
        failure = streamWriteError();
    for (; placed < synced; ++placed) {
        const Held &h = held[placed];
        if (::renameat(m_dirFd, h.temp.constData(), m_dirFd, h.entry.constData()) != 0) {
            failure = cannotCreate(h.name);
            break;
        }
    }
    for (size_t i = placed; i < held.size(); ++i)
        ::unlinkat(m_dirFd, held[i].temp.constData(), 0);
    // The renames are only durable once the folder's entries are on disk. The new contents are
    // already complete and in place, so a failure here has nothing left to report or undo.
    if (m_needsSync && m_dirFd >= 0)
        syncToDisk(m_dirFd);
    m_needsSync = false;
    if (failure)
        throw *failure;
}
