#include "HistoryCommand.h"

#include "model/AppError.h"
#include "model/Clock.h"
#include "storage/FileErrors.h"
#include "storage/FolderLock.h"
#include "storage/FileOps.h"
#include "storage/VersionHistory.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>

namespace HistoryCommand {

namespace {

// A closed or full output must not pass for success, as in "vivelta --history > /dev/full".
int print(std::FILE *out, std::FILE *err, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fputs(bytes.constData(), out) >= 0 && std::fflush(out) == 0)
        return 0;
    std::fputs("vivelta: cannot write the answer\n", err);
    return 1;
}

int fail(std::FILE *err, const QString &message)
{
    std::fprintf(err, "vivelta: %s\n", message.toLocal8Bit().constData());
    return 1;
}

FileOps::Fd openData(const QString &folder)
{
    return FileOps::Fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

QString cannotOpenFolder(const QString &folder)
{
    return QStringLiteral("Cannot open folder %1: %2").arg(folder, FileErrors::reasonOf(errno));
}

QString lineOf(const VersionHistory::Stamp &stamp)
{
    QStringList files;
    for (const VersionHistory::Version &version : stamp.versions) {
        const QString reason = VersionHistory::reasonText(version.reason);
        files.append(reason.isEmpty() ? version.file : QStringLiteral("%1 (%2)").arg(version.file, reason));
    }
    return stamp.name + QLatin1String("  ") + files.join(QLatin1String(", ")) + u'\n';
}

} // namespace

int listVersions(const QString &folder, std::FILE *out, std::FILE *err)
{
    const FileOps::Fd data = openData(folder);
    if (!data)
        return fail(err, cannotOpenFolder(folder));
    QString text;
    for (const VersionHistory::Stamp &stamp : VersionHistory(data.get()).stamps()) {
        if (!stamp.versions.isEmpty())
            text += lineOf(stamp);
    }
    return print(out, err, text.isEmpty() ? QStringLiteral("No versions are kept yet.\n") : text);
}

int restoreVersion(const QString &folder, const QString &stamp, std::FILE *out, std::FILE *err)
{
    if (stamp.isEmpty() || stamp.startsWith(u'-'))
        return fail(err, QStringLiteral("--restore needs a stamp that vivelta --history lists"));
    // The running program writes its own view of the files back when it closes: it would undo
    // the restore, and may be writing them right now.
    FolderLock lock(folder);
    if (!lock.tryLock())
        return fail(err, lock.problem().isEmpty()
                             ? QStringLiteral("Vivelta is running with the data in this folder; close it first.")
                             : lock.problem());
    const FileOps::Fd data = openData(folder);
    if (!data)
        return fail(err, cannotOpenFolder(folder));
    try {
        const QString kept = VersionHistory(data.get()).restore(stamp, Clock::now());
        return print(out, err,
                     kept.isEmpty() ? QStringLiteral("Restored %1.\n").arg(stamp)
                                    : QStringLiteral("Restored %1; the files it replaced are kept as %2.\n")
                                          .arg(stamp, kept));
    } catch (const AppError &e) {
        if (e.message().startsWith(QLatin1String("No version ")))
            return fail(err, e.message());
        // A restore puts every file back or none.
        QString said = e.detail();
        if (!said.endsWith(u'.'))
            said += u'.';
        return fail(err, said + QLatin1String(" Nothing was restored: the files as they were are kept."));
    }
}

} // namespace HistoryCommand
