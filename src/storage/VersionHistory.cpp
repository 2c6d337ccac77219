#include "storage/VersionHistory.h"

#include "model/AppError.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/FileErrors.h"
#include "storage/SaveJournal.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileOps::native;

using FileErrors::cannotCreate;
using FileErrors::reasonOf;

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");
constexpr qsizetype TimeLength = 19; // "2026-12-14T20-30-12"
constexpr int SequenceWidth = 6;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "2026-12-14T20-30-12", looked at by its fixed places: a parse of the format itself costs a
// hundred times more, once a version at every save (bench/README.md).
bool isTime(QStringView text)
{
    if (text.size() != TimeLength)
        return false;
    for (qsizetype i = 0; i < TimeLength; ++i) {
        const QChar expected = i == 10 ? u'T' : (i == 4 || i == 7 || i == 13 || i == 16) ? u'-' : u'0';
        if (expected == u'0' ? !isDigit(text[i]) : text[i] != expected)
            return false;
    }
    return true;
}

// Where a stamp's time begins: after its number, or at the start for a stamp without one.
qsizetype timeStart(const QString &stamp)
{
    return VersionHistory::sequenceOf(stamp) > 0 ? stamp.indexOf(u'-') + 1 : 0;
}

// Errors of linkat that mean "not here", as opposed to a file that is gone.
bool linksRefused(int error)
{
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP
        || error == ENOSYS;
}

bool isProtected(VersionHistory::Reason reason)
{
    using Reason = VersionHistory::Reason;
    return reason == Reason::ChangedOutside || reason == Reason::Rejected || reason == Reason::DroppedRows
        || reason == Reason::NotSaved || reason == Reason::DamagedJournal;
}

// A folder's regular files and links, and the week archive's folders in it (a stamp keeps the
// archive's files in them), then the folder itself; what else it holds keeps it.
void removeFolder(int parentFd, const QString &name, int depth = 2)
{
    const FileOps::Fd folder = FileOps::openFolder(parentFd, name, false);
    if (!folder)
        return;
    for (const QString &entry : FileOps::entries(folder.get())) {
        struct stat info = {};
        if (!FileOps::statEntry(folder.get(), entry, info))
            continue;
        if (!S_ISDIR(info.st_mode))
            ::unlinkat(folder.get(), native(entry).constData(), 0);
        else if (depth > 0 && (entry == ArchivePaths::Folder || ArchivePaths::yearOfFolder(entry) > 0))
            removeFolder(folder.get(), entry, depth - 1);
    }
    ::unlinkat(parentFd, native(name).constData(), AT_REMOVEDIR);
}

// The archive's folders of a stamp that hold nothing any more.
void removeEmptyArchiveFolders(int stampFd)
{
    const FileOps::Fd weeks = FileOps::openFolder(stampFd, ArchivePaths::Folder, false);
    if (!weeks)
        return;
    for (const QString &entry : FileOps::entries(weeks.get())) {
        if (ArchivePaths::yearOfFolder(entry) > 0)
            ::unlinkat(weeks.get(), native(entry).constData(), AT_REMOVEDIR);
    }
    ::unlinkat(stampFd, native(ArchivePaths::Folder).constData(), AT_REMOVEDIR);
}

// The copies a kill cut short in the archive's folders of a stamp.
void removeArchiveTemporaries(int stampFd)
{
    const FileOps::Fd weeks = FileOps::openFolder(stampFd, ArchivePaths::Folder, false);
    if (!weeks)
        return;
    for (const QString &entry : FileOps::entries(weeks.get())) {
        struct stat info = {};
        if (ArchivePaths::yearOfFile(FileOps::temporaryBase(entry)) > 0 && FileOps::statEntry(weeks.get(), entry, info)
            && S_ISREG(info.st_mode))
            ::unlinkat(weeks.get(), native(entry).constData(), 0);
        if (ArchivePaths::yearOfFolder(entry) <= 0)
            continue;
        const FileOps::Fd weekFolder = FileOps::openFolder(weeks.get(), entry, false);
        for (const QString &file : FileOps::entries(weekFolder.get())) {
            if (ArchivePaths::weekOfFile(FileOps::temporaryBase(file)) > 0
                && FileOps::statEntry(weekFolder.get(), file, info) && S_ISREG(info.st_mode))
                ::unlinkat(weekFolder.get(), native(file).constData(), 0);
        }
    }
}

// Each kept file of the archive's folders in a stamp (or a data folder), by its path.
QStringList archiveFilesIn(int folderFd)
{
    QStringList paths;
    const FileOps::Fd weeks = FileOps::openFolder(folderFd, ArchivePaths::Folder, false);
    if (!weeks)
        return paths;
    for (const QString &entry : FileOps::entries(weeks.get())) {
        struct stat info = {};
        if (!FileOps::statEntry(weeks.get(), entry, info))
            continue;
        if (const int year = ArchivePaths::yearOfFile(entry); year > 0 && S_ISREG(info.st_mode))
            paths << ArchivePaths::yearFile(year);
        const int year = ArchivePaths::yearOfFolder(entry);
        if (year <= 0 || !S_ISDIR(info.st_mode))
            continue;
        const FileOps::Fd weekFolder = FileOps::openFolder(weeks.get(), entry, false);
        for (const QString &file : FileOps::entries(weekFolder.get())) {
            const int week = ArchivePaths::weekOfFile(file);
            if (week > 0 && FileOps::statEntry(weekFolder.get(), file, info) && S_ISREG(info.st_mode))
                paths << ArchivePaths::weekFile(year, week);
        }
    }
    return paths;
}

} // namespace

const QString VersionHistory::FolderName = QStringLiteral("history");
const QString VersionHistory::ReasonsName = QStringLiteral("reasons.txt");

VersionHistory::VersionHistory(int dirFd)
    : m_dirFd(dirFd)
{
}

VersionHistory::~VersionHistory()
{
    drop();
}

QString VersionHistory::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::Replaced:
        return QString();
    case Reason::ChangedOutside:
        return QStringLiteral("changed outside");
    case Reason::Rejected:
        return QStringLiteral("rejected");
    case Reason::DroppedRows:
        return QStringLiteral("dropped rows");
    case Reason::BeforeRestore:
        return QStringLiteral("before a restore");
    case Reason::NotSaved:
        return QStringLiteral("not saved");
    case Reason::DamagedJournal:
        return QStringLiteral("damaged journal");
    }
    return QString();
}

VersionHistory::Reason VersionHistory::reasonFrom(const QString &text)
{
    for (const Reason reason : {Reason::ChangedOutside, Reason::Rejected, Reason::DroppedRows, Reason::BeforeRestore,
                                Reason::NotSaved, Reason::DamagedJournal}) {
        if (text == reasonText(reason))
            return reason;
    }
    return Reason::Replaced;
}

qint64 VersionHistory::sequenceOf(const QString &name)
{
    // Without a number: the time, and "-01" to "-99" after it, the stamps of Vivelta 1.0.0. They
    // sort before every numbered stamp; this branch can go when folders of 1.0.0 are no longer read.
    if (isTime(QStringView(name).left(TimeLength))
        && (name.size() == TimeLength
            || (name.size() == TimeLength + 3 && name[TimeLength] == u'-' && isDigit(name[TimeLength + 1])
                && isDigit(name[TimeLength + 2]))))
        return 0;
    const qsizetype dash = name.indexOf(u'-');
    if (dash < SequenceWidth || dash > 18 || !isTime(QStringView(name).mid(dash + 1)))
        return -1;
    for (const QChar c : QStringView(name).left(dash)) {
        if (!isDigit(c))
            return -1;
    }
    const qint64 sequence = QStringView(name).left(dash).toLongLong();
    return sequence > 0 ? sequence : -1;
}

QDateTime VersionHistory::timeOf(const QString &stamp)
{
    const qsizetype at = timeStart(stamp);
    const auto number = [&stamp, at](qsizetype from, qsizetype length) {
        return QStringView(stamp).mid(at + from, length).toInt();
    };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)), QTime(number(11, 2), number(14, 2), number(17, 2)));
}

FileOps::Fd VersionHistory::openHistory(bool create)
{
    return FileOps::openFolder(m_dirFd, FolderName, create);
}

qint64 VersionHistory::nextSequence() const
{
    qint64 newest = 0;
    for (const QString &name : FileOps::entries(m_historyFd.get()))
        newest = std::max(newest, sequenceOf(name));
    return newest + 1;
}

QString VersionHistory::kept(const QString &file) const
{
    return FolderName + u'/' + m_stamp + u'/' + file;
}

QString VersionHistory::begin(const QDateTime &now)
{
    drop();
    if (!m_historyFd)
        m_historyFd = openHistory(true);
    if (!m_historyFd)
        throw cannotCreate(FolderName, reasonOf(errno));
    m_stamp = QStringLiteral("%1-%2").arg(nextSequence(), SequenceWidth, 10, QLatin1Char('0')).arg(now.toString(StampFormat));
    // Made under a temporary name: nothing of the stamp can be seen before it is whole.
    for (int attempt = 0; attempt < 100 && m_temporary.isEmpty(); ++attempt) {
        const QString name = FileOps::temporaryName(m_stamp);
        if (::mkdirat(m_historyFd.get(), native(name).constData(), 0755) == 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (!m_temporary.isEmpty())
        m_stampFd = FileOps::openFolder(m_historyFd.get(), m_temporary, false);
    if (!m_stampFd) {
        const QString reason = reasonOf(errno);
        drop();
        throw cannotCreate(FolderName + u'/' + m_stamp, reason);
    }
    m_kept.clear();
    return m_stamp;
}

void VersionHistory::drop()
{
    m_stampFd = FileOps::Fd();
    if (!m_temporary.isEmpty() && m_historyFd)
        removeFolder(m_historyFd.get(), m_temporary);
    m_temporary.clear();
    m_kept.clear();
}

bool VersionHistory::keep(const QString &diskName, Reason reason)
{
    struct stat info = {};
    const ArchivePaths::Place from = ArchivePaths::placeOf(m_dirFd, diskName);
    const QByteArray entry = native(from.entry);
    // The content is what is kept: a link is followed to the file it leads to.
    if (!from || ::fstatat(from.folder, entry.constData(), &info, 0) != 0 || !S_ISREG(info.st_mode))
        return false;
    const ArchivePaths::Place to = ArchivePaths::placeOf(m_stampFd.get(), diskName, true);
    if (!to)
        throw cannotCreate(kept(diskName), reasonOf(errno));
    if (::linkat(from.folder, entry.constData(), to.folder, entry.constData(), AT_SYMLINK_FOLLOW) != 0) {
        if (!linksRefused(errno))
            throw cannotCreate(kept(diskName), reasonOf(errno));
        // Another device, or a file system without links: a copy keeps the content as well.
        const QString temp = FileOps::copyToTemporary(from.folder, from.entry, to.folder, to.entry, true);
        if (temp.isEmpty() || ::renameat(to.folder, native(temp).constData(), to.folder, entry.constData()) != 0)
            throw cannotCreate(kept(diskName), reasonOf(errno));
    }
    m_kept.append({diskName, reason});
    return true;
}

void VersionHistory::keepContent(const QString &file, const QByteArray &bytes, Reason reason, unsigned mode)
{
    const ArchivePaths::Place to = ArchivePaths::placeOf(m_stampFd.get(), file, true);
    if (!to || !FileOps::writeNew(to.folder, to.entry, bytes, mode))
        throw cannotCreate(kept(file), reasonOf(errno));
    m_kept.append({file, reason});
}

void VersionHistory::finish()
{
    if (!m_stampFd)
        return;
    if (m_kept.isEmpty()) {
        drop();
        return;
    }
    QByteArray reasons;
    for (const Version &version : std::as_const(m_kept)) {
        if (version.reason != Reason::Replaced)
            reasons += native(version.file) + ": " + reasonText(version.reason).toUtf8() + '\n';
    }
    const QString where = FolderName + u'/' + m_stamp;
    if (!reasons.isEmpty() && !FileOps::writeNew(m_stampFd.get(), ReasonsName, reasons)) {
        const AppError error = cannotCreate(kept(ReasonsName), reasonOf(errno));
        drop();
        throw error;
    }
    // The archive's folders of the stamp first, then the stamp that holds them.
    QStringList synced;
    for (const Version &version : std::as_const(m_kept)) {
        const QString folder = ArchivePaths::folderOf(version.file);
        if (folder.isEmpty() || synced.contains(folder))
            continue;
        synced << folder;
        const ArchivePaths::Place place = ArchivePaths::placeOf(m_stampFd.get(), version.file);
        if (!place || !FileOps::sync(place.folder)) {
            const AppError error = FileErrors::cannotSync(where, reasonOf(errno));
            drop();
            throw error;
        }
    }
    if (!FileOps::sync(m_stampFd.get())) {
        const AppError error = FileErrors::cannotSync(where, reasonOf(errno));
        drop();
        throw error;
    }
    // The number was the next free one when the stamp was begun; no other program writes the
    // history while this one holds the folder, and none is replaced if one did.
    const QByteArray from = native(m_temporary);
    const QByteArray to = native(m_stamp);
    int renamed = ::renameat2(m_historyFd.get(), from.constData(), m_historyFd.get(), to.constData(), RENAME_NOREPLACE);
    struct stat existing = {};
    if (renamed != 0 && errno == EINVAL && !FileOps::statEntry(m_historyFd.get(), m_stamp, existing))
        renamed = ::renameat(m_historyFd.get(), from.constData(), m_historyFd.get(), to.constData());
    if (renamed != 0) {
        const AppError error = cannotCreate(where, reasonOf(errno));
        drop();
        throw error;
    }
    m_temporary.clear();
    m_stampFd = FileOps::Fd();
    m_kept.clear();
    // The stamp's own entry must be on disk as well. A new history folder's entry in the data
    // folder is synced with the journal that every replacement writes before it renames anything.
    if (!FileOps::sync(m_historyFd.get()))
        throw FileErrors::cannotSync(FolderName, reasonOf(errno));
}

QString VersionHistory::keepDamagedJournal(const QString &name, const QDateTime &now)
{
    const QString stamp = begin(now);
    struct stat info = {};
    if (!FileOps::statEntry(m_dirFd, name, info))
        throw cannotCreate(kept(name), reasonOf(errno));
    // A second name first, so that a kill before the stamp is in place loses nothing; an entry
    // that cannot have one (a folder) is moved.
    const bool linked = ::linkat(m_dirFd, native(name).constData(), m_stampFd.get(), native(name).constData(), 0) == 0;
    if (!linked && ::renameat(m_dirFd, native(name).constData(), m_stampFd.get(), native(name).constData()) != 0)
        throw cannotCreate(kept(name), reasonOf(errno));
    m_kept.append({name, Reason::DamagedJournal});
    finish();
    struct stat after = {};
    if (linked && FileOps::statEntry(m_dirFd, name, after) && after.st_dev == info.st_dev && after.st_ino == info.st_ino)
        ::unlinkat(m_dirFd, native(name).constData(), 0);
    return stamp;
}

QList<VersionHistory::Version> VersionHistory::versionsIn(int stampFd) const
{
    QHash<QString, Reason> reasons;
    QByteArray text;
    if (FileOps::readSmall(stampFd, ReasonsName, 64 * 1024, text)) {
        for (const QByteArray &line : text.split('\n')) {
            const qsizetype colon = line.lastIndexOf(": ");
            if (colon > 0)
                reasons.insert(QFile::decodeName(line.left(colon)), reasonFrom(QString::fromUtf8(line.mid(colon + 2))));
        }
    }
    const QStringList entries = FileOps::entries(stampFd);
    QList<Version> versions;
    // One version a data file, found as the program finds a data file in its folder.
    for (const QString &dataName : DataFiles::all()) {
        const QString file = DataFiles::entryFor(entries, dataName);
        struct stat info = {};
        if (!file.isEmpty() && FileOps::statEntry(stampFd, file, info) && S_ISREG(info.st_mode))
            versions.append({file, reasons.value(file, Reason::Replaced)});
    }
    for (const QString &path : archiveFilesIn(stampFd))
        versions.append({path, reasons.value(path, Reason::Replaced)});
    if (entries.contains(SaveJournal::FileName))
        versions.append({SaveJournal::FileName, Reason::DamagedJournal});
    std::sort(versions.begin(), versions.end(), [](const Version &a, const Version &b) { return a.file < b.file; });
    return versions;
}

QList<VersionHistory::Stamp> VersionHistory::stamps() const
{
    QList<Stamp> result;
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    if (!history)
        return result;
    QList<std::pair<qint64, QString>> names;
    for (const QString &name : FileOps::entries(history.get())) {
        const qint64 sequence = sequenceOf(name);
        if (sequence >= 0)
            names.append({sequence, name});
    }
    std::sort(names.begin(), names.end());
    for (const auto &[sequence, name] : std::as_const(names)) {
        const FileOps::Fd stampFd = FileOps::openFolder(history.get(), name, false);
        if (stampFd)
            result.append({name, versionsIn(stampFd.get())});
    }
    return result;
}

QList<bool> VersionHistory::toKeep(const QList<Kept> &versions, const QDateTime &now)
{
    // Made after the versions before it, whatever the clock said then.
    QList<QDateTime> made;
    for (const Kept &version : versions)
        made.append(made.isEmpty() || version.when > made.last() ? version.when : made.last());
    QList<bool> keep;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const Kept &version = versions[i];
        const qint64 age = made[i].daysTo(now);
        bool newestOfFile = true;
        bool newestOfWeek = true;
        bool newestOfKind = true;
        int year = 0;
        const int week = made[i].date().weekNumber(&year);
        for (qsizetype j = i + 1; j < versions.size(); ++j) {
            const Kept &newer = versions[j];
            if (newer.file != version.file)
                continue;
            newestOfFile = false;
            int newerYear = 0;
            if (made[j].date().weekNumber(&newerYear) == week && newerYear == year)
                newestOfWeek = false;
            if (newer.reason == version.reason)
                newestOfKind = false;
        }
        keep.append(age <= 30 || newestOfFile || (age <= 365 && newestOfWeek)
                    || (isProtected(version.reason) && newestOfKind));
    }
    return keep;
}

void VersionHistory::prune(const QDateTime &now)
{
    const QList<Stamp> all = stamps();
    QList<Kept> versions;
    for (const Stamp &stamp : all) {
        const QDateTime when = timeOf(stamp.name);
        for (const Version &version : stamp.versions)
            versions.append({when, version.file, version.reason});
    }
    QList<bool> keep = toKeep(versions, now);
    // The clock may be wrong now: the newest versions of each file stay whatever it says.
    QHash<QString, int> newer;
    for (qsizetype i = versions.size() - 1; i >= 0; --i) {
        int &count = newer[versions[i].file.toCaseFolded()];
        if (count++ < KeptWhateverTheClock)
            keep[i] = true;
    }
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    qsizetype at = 0;
    for (const Stamp &stamp : all) {
        const FileOps::Fd stampFd = FileOps::openFolder(history.get(), stamp.name, false);
        qsizetype left = 0;
        bool archiveFiles = false;
        for (const Version &version : stamp.versions) {
            const ArchivePaths::Place place = ArchivePaths::placeOf(stampFd.get(), version.file);
            archiveFiles = archiveFiles || place.owned;
            if (keep[at++] || !place || ::unlinkat(place.folder, native(place.entry).constData(), 0) != 0)
                ++left;
        }
        if (archiveFiles)
            removeEmptyArchiveFolders(stampFd.get());
        if (left == 0) {
            ::unlinkat(stampFd.get(), native(ReasonsName).constData(), 0);
            ::unlinkat(history.get(), native(stamp.name).constData(), AT_REMOVEDIR);
        }
    }
    // Not synced: a version whose removal a crash undoes is removed again at the next save.
}

QString VersionHistory::restore(const QString &stamp, const QDateTime &now)
{
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    const FileOps::Fd stampFd = sequenceOf(stamp) >= 0 && history ? FileOps::openFolder(history.get(), stamp, false)
                                                                   : FileOps::Fd();
    QList<Version> versions = stampFd ? versionsIn(stampFd.get()) : QList<Version>();
    versions.removeIf([](const Version &version) {
        return !DataFiles::isDataName(version.file) && !ArchivePaths::isArchivePath(version.file);
    });
    if (versions.isEmpty())
        throw AppError(QStringLiteral("No version %1 is kept").arg(stamp));
    SaveJournal journal(m_dirFd);
    journal.recover();

    const QStringList entries = FileOps::entries(m_dirFd);
    QStringList targets;
    for (const Version &version : std::as_const(versions)) {
        // The entry the program reads for that data file; the kept spelling when there is none.
        const QString existing = ArchivePaths::isArchivePath(version.file) ? QString()
                                                                        : DataFiles::entryFor(entries, version.file);
        const QString target = existing.isEmpty() ? version.file : existing;
        const ArchivePaths::Place place = ArchivePaths::placeOf(m_dirFd, target);
        struct stat info = {};
        // Only a regular file is replaced; a link, a folder or a device stays as the user made it.
        if (place && FileOps::statEntry(place.folder, place.entry, info) && !S_ISREG(info.st_mode))
            throw cannotCreate(target, QStringLiteral("it is not a regular file"));
        targets.append(target);
    }
    QString keptAs = begin(now);
    bool keptAny = false;
    for (const QString &target : std::as_const(targets))
        keptAny = keep(target, Reason::BeforeRestore) || keptAny;
    finish();
    if (!keptAny)
        keptAs.clear(); // none of the files was there to replace

    QList<SaveJournal::Rename> renames;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const ArchivePaths::Place from = ArchivePaths::placeOf(stampFd.get(), versions[i].file);
        const ArchivePaths::Place to = ArchivePaths::placeOf(m_dirFd, targets[i], true);
        const QString temp = from && to ? FileOps::copyToTemporary(from.folder, from.entry, to.folder, to.entry)
                                        : QString();
        if (temp.isEmpty()) {
            const AppError error = FileErrors::streamWriteError(targets[i], reasonOf(errno));
            for (const SaveJournal::Rename &rename : std::as_const(renames)) {
                const ArchivePaths::Place made = ArchivePaths::placeOf(m_dirFd, rename.temporary);
                ::unlinkat(made.folder, native(made.entry).constData(), 0);
            }
            throw error;
        }
        const QString folder = ArchivePaths::folderOf(targets[i]);
        renames.append({folder.isEmpty() ? temp : folder + u'/' + temp, targets[i]});
    }
    journal.commit(renames);
    return keptAs;
}

void VersionHistory::removeLeftovers()
{
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    if (!history)
        return;
    for (const QString &name : FileOps::entries(history.get())) {
        if (sequenceOf(FileOps::temporaryBase(name)) > 0) {
            removeFolder(history.get(), name); // a stamp a kill cut short
            continue;
        }
        if (sequenceOf(name) < 0)
            continue;
        // Temporaries of the program's own names inside a stamp: a copy or a reasons file that
        // Vivelta 1.0.0 wrote in place. This can go when folders of 1.0.0 are no longer read.
        const FileOps::Fd stampFd = FileOps::openFolder(history.get(), name, false);
        for (const QString &entry : FileOps::entries(stampFd.get())) {
            const QString base = FileOps::temporaryBase(entry);
            struct stat info = {};
            if ((DataFiles::isDataName(base) || base == ReasonsName) && FileOps::statEntry(stampFd.get(), entry, info)
                && S_ISREG(info.st_mode))
                ::unlinkat(stampFd.get(), native(entry).constData(), 0);
        }
        removeArchiveTemporaries(stampFd.get());
    }
}
