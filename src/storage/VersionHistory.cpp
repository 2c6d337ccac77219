#include "storage/VersionHistory.h"

#include "model/AppError.h"
#include "storage/FileErrors.h"
#include "storage/SaveJournal.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileOps::native;

using FileErrors::cannotCreate;
using FileErrors::streamWriteError;

namespace {

const QString StampFormat = QStringLiteral("yyyy-MM-ddTHH-mm-ss");

bool isStamp(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d(-\\d\\d)?$"));
    return pattern.match(name).hasMatch();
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
    return reason == Reason::ChangedOutside || reason == Reason::Rejected || reason == Reason::DroppedRows;
}

} // namespace

const QString VersionHistory::FolderName = QStringLiteral("history");
const QString VersionHistory::ReasonsName = QStringLiteral("reasons.txt");

VersionHistory::VersionHistory(int dirFd)
    : m_dirFd(dirFd)
{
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
    }
    return QString();
}

VersionHistory::Reason VersionHistory::reasonFrom(const QString &text)
{
    for (const Reason reason : {Reason::ChangedOutside, Reason::Rejected, Reason::DroppedRows, Reason::BeforeRestore}) {
        if (text == reasonText(reason))
            return reason;
    }
    return Reason::Replaced;
}

QDateTime VersionHistory::timeOf(const QString &stamp)
{
    // Read at the format's fixed places: a parse of the format itself costs a hundred times more,
    // once a version at every save (bench/README.md).
    const auto number = [&stamp](qsizetype from, qsizetype length) {
        return QStringView(stamp).mid(from, length).toInt();
    };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)), QTime(number(11, 2), number(14, 2), number(17, 2)));
}

QString VersionHistory::begin(const QDateTime &now)
{
    if (!m_historyFd)
        m_historyFd = FileOps::openFolder(m_dirFd, FolderName, true);
    if (!m_historyFd)
        throw cannotCreate(FolderName);
    const QString base = now.toString(StampFormat);
    // Two replacements within one second get folders of their own, still in order.
    for (int n = 0; n < 100; ++n) {
        m_stamp = n == 0 ? base : base + QStringLiteral("-%1").arg(n, 2, 10, QLatin1Char('0'));
        if (::mkdirat(m_historyFd.get(), native(m_stamp).constData(), 0755) == 0)
            break;
        if (errno != EEXIST || n == 99)
            throw cannotCreate(FolderName + u'/' + m_stamp);
    }
    m_stampFd = FileOps::openFolder(m_historyFd.get(), m_stamp, false);
    if (!m_stampFd)
        throw cannotCreate(FolderName + u'/' + m_stamp);
    m_kept.clear();
    return m_stamp;
}

bool VersionHistory::keep(const QString &diskName, Reason reason)
{
    struct stat info = {};
    // The content is what is kept: a link is followed to the file it leads to.
    if (::fstatat(m_dirFd, native(diskName).constData(), &info, 0) != 0 || !S_ISREG(info.st_mode))
        return false;
    const QString where = FolderName + u'/' + m_stamp + u'/' + diskName;
    if (::linkat(m_dirFd, native(diskName).constData(), m_stampFd.get(), native(diskName).constData(),
                 AT_SYMLINK_FOLLOW) != 0) {
        if (!linksRefused(errno))
            throw cannotCreate(where);
        // Another device, or a file system without links: a copy keeps the content as well.
        const QString temp = FileOps::copyToTemporary(m_dirFd, diskName, m_stampFd.get(), diskName);
        if (temp.isEmpty()
            || ::renameat(m_stampFd.get(), native(temp).constData(), m_stampFd.get(),
                          native(diskName).constData()) != 0)
            throw cannotCreate(where);
    }
    m_kept.append({diskName, reason});
    return true;
}

void VersionHistory::finish()
{
    if (!m_stampFd)
        return;
    QByteArray reasons;
    for (const Version &version : std::as_const(m_kept)) {
        if (version.reason != Reason::Replaced)
            reasons += native(version.file) + ": " + reasonText(version.reason).toUtf8() + '\n';
    }
    bool done = true;
    if (m_kept.isEmpty()) {
        ::unlinkat(m_historyFd.get(), native(m_stamp).constData(), AT_REMOVEDIR);
    } else {
        done = (reasons.isEmpty() || FileOps::replaceWith(m_stampFd.get(), ReasonsName, reasons))
            && FileOps::sync(m_stampFd.get());
    }
    // The stamp's own entry must be on disk as well. A new history folder's entry in the data
    // folder is synced with the journal that every replacement writes before it renames anything.
    done = FileOps::sync(m_historyFd.get()) && done;
    m_stampFd = FileOps::Fd();
    m_kept.clear();
    if (!done)
        throw streamWriteError();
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
    QList<Version> versions;
    for (const QString &file : FileOps::entries(stampFd)) {
        struct stat info = {};
        if (file != ReasonsName && !FileOps::isTemporaryName(file) && FileOps::statEntry(stampFd, file, info)
            && S_ISREG(info.st_mode))
            versions.append({file, reasons.value(file, Reason::Replaced)});
    }
    return versions;
}

QList<VersionHistory::Stamp> VersionHistory::stamps() const
{
    QList<Stamp> result;
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    if (!history)
        return result;
    for (const QString &name : FileOps::entries(history.get())) {
        const FileOps::Fd stampFd = isStamp(name) ? FileOps::openFolder(history.get(), name, false) : FileOps::Fd();
        if (stampFd)
            result.append({name, versionsIn(stampFd.get())});
    }
    return result;
}

QList<bool> VersionHistory::toKeep(const QList<Kept> &versions, const QDateTime &now)
{
    QList<bool> keep;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const Kept &version = versions[i];
        const qint64 age = version.when.daysTo(now);
        bool newestOfFile = true;
        bool newestOfWeek = true;
        bool newestOfKind = true;
        int year = 0;
        const int week = version.when.date().weekNumber(&year);
        for (qsizetype j = i + 1; j < versions.size(); ++j) {
            const Kept &newer = versions[j];
            if (newer.file != version.file)
                continue;
            newestOfFile = false;
            int newerYear = 0;
            if (newer.when.date().weekNumber(&newerYear) == week && newerYear == year)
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
    const QList<bool> keep = toKeep(versions, now);
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    qsizetype at = 0;
    for (const Stamp &stamp : all) {
        const FileOps::Fd stampFd = FileOps::openFolder(history.get(), stamp.name, false);
        qsizetype left = 0;
        for (const Version &version : stamp.versions) {
            if (keep[at++] || ::unlinkat(stampFd.get(), native(version.file).constData(), 0) != 0)
                ++left;
        }
        if (left == 0) {
            ::unlinkat(stampFd.get(), native(ReasonsName).constData(), 0);
            ::unlinkat(history.get(), native(stamp.name).constData(), AT_REMOVEDIR);
        }
    }
    // Not synced: a version whose removal a crash undoes is removed again at the next save.
}

// The entry of the data folder a kept file goes back to: the one whose name matches without
// regard to letter case, as the program reads it, the exact spelling first.
QString VersionHistory::diskNameFor(const QString &file) const
{
    QString found;
    for (const QString &entry : FileOps::entries(m_dirFd)) {
        if (entry == file)
            return entry;
        if (found.isEmpty() && entry.compare(file, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    return found.isEmpty() ? file : found;
}

QString VersionHistory::restore(const QString &stamp, const QDateTime &now)
{
    const FileOps::Fd history = FileOps::openFolder(m_dirFd, FolderName, false);
    const FileOps::Fd stampFd = isStamp(stamp) && history ? FileOps::openFolder(history.get(), stamp, false)
                                                          : FileOps::Fd();
    const QList<Version> versions = stampFd ? versionsIn(stampFd.get()) : QList<Version>();
    if (versions.isEmpty())
        throw AppError(QStringLiteral("No version %1 is kept").arg(stamp));
    SaveJournal journal(m_dirFd);
    journal.recover();

    QStringList targets;
    for (const Version &version : versions) {
        const QString target = diskNameFor(version.file);
        struct stat info = {};
        // Only a regular file is replaced; a link, a folder or a device stays as the user made it.
        if (FileOps::statEntry(m_dirFd, target, info) && !S_ISREG(info.st_mode))
            throw cannotCreate(target);
        targets.append(target);
    }
    QString kept = begin(now);
    bool keptAny = false;
    for (const QString &target : std::as_const(targets))
        keptAny = keep(target, Reason::BeforeRestore) || keptAny;
    finish();
    if (!keptAny)
        kept.clear(); // none of the files was there to replace

    QList<SaveJournal::Rename> renames;
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const QString temp = FileOps::copyToTemporary(stampFd.get(), versions[i].file, m_dirFd, targets[i]);
        if (temp.isEmpty()) {
            for (const SaveJournal::Rename &rename : std::as_const(renames))
                ::unlinkat(m_dirFd, native(rename.temporary).constData(), 0);
            throw streamWriteError();
        }
        renames.append({temp, targets[i]});
    }
    journal.commit(renames);
    return kept;
}
