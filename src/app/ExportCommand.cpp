#include "ExportCommand.h"

#include "model/TextLines.h"
#include "model/WeekArchive.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/Fd.h"
#include "storage/FolderLock.h"
#include "storage/FolderNote.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/SaveJournal.h"
#include "storage/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExportCommand {

namespace {

int fail(std::FILE *err, const QString &message)
{
    std::fprintf(err, "vivelta: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Every file of the data folder the export must never replace.
QStringList ownFiles()
{
    return DataFiles::all() + QStringList{SaveJournal::FileName, FolderNote::FileName, FolderLock::FileName};
}

bool isFolder(int fd, const struct stat &other)
{
    struct stat info = {};
    return ::fstat(fd, &info) == 0 && info.st_dev == other.st_dev && info.st_ino == other.st_ino;
}

// Why target may not be written, or nothing: it is a data file of the folder, under any name,
// or no regular file that could be replaced.
std::optional<QString> refusal(const ReadOnlyFolder &data, const QString &target)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat info = {};
    if (::stat(path.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return QStringLiteral("%1 is a folder").arg(target);
        if (!S_ISREG(info.st_mode))
            return QStringLiteral("%1 is not a regular file").arg(target);
        if (data.isOneOf(ownFiles(), info.st_dev, info.st_ino))
            return QStringLiteral("%1 is one of Vivelta's data files; export to another file").arg(target);
    }
    // Not yet there, or a link: the name it would get in its folder.
    const QFileInfo given(target);
    for (const QFileInfo &file : {given, QFileInfo(given.canonicalFilePath())}) {
        struct stat folder = {};
        if (file.filePath().isEmpty() || ::stat(QFile::encodeName(file.absolutePath()).constData(), &folder) != 0)
            continue;
        if (!isFolder(data.fd(), folder))
            continue;
        for (const QString &own : ownFiles()) {
            if (file.fileName().compare(own, Qt::CaseInsensitive) == 0)
                return QStringLiteral("%1 is one of Vivelta's data files; export to another file").arg(target);
        }
    }
    return std::nullopt;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Replaces target with bytes through a synced temporary beside it, so that a failure or a kill
// leaves the old file whole. An empty text on success, else what failed.
QString replaceFile(const QString &target, const QByteArray &bytes)
{
    // A link is written through: the file it leads to is replaced, the link stays.
    const QFileInfo given(target);
    const QFileInfo file(given.isSymLink() && given.exists() ? given.canonicalFilePath() : given.absoluteFilePath());
    const Fd folder(::open(QFile::encodeName(file.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat old = {};
    const bool existed = ::fstatat(folder.get(), name.constData(), &old, 0) == 0;
    QByteArray temporary;
    Fd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = '.' + name + ".export-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = Fd(::openat(folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd && errno != EEXIST)
            break;
    }
    if (!fd)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool written = writeAll(fd.get(), bytes) && (!existed || ::fchmod(fd.get(), old.st_mode & 07777) == 0)
        && ::fsync(fd.get()) == 0;
    const int writeError = errno;
    if (!written || ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0) {
        const int error = written ? errno : writeError;
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return QString::fromLocal8Bit(std::strerror(error));
    }
    ::fsync(folder.get());
    return QString();
}

bool print(std::FILE *out, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size()) && std::fflush(out) == 0;
}

} // namespace

QString writeTo(const QString &folder, const QString &target, const QByteArray &csv)
{
    const ReadOnlyFolder data(folder);
    if (!data.isOpen())
        return QStringLiteral("Cannot open folder %1").arg(folder);
    if (const std::optional<QString> refused = refusal(data, target))
        return *refused;
    if (const QString error = replaceFile(target, csv); !error.isEmpty())
        return QStringLiteral("Cannot write %1: %2").arg(target, error);
    return QString();
}

int run(const QString &folder, const QString &target, std::FILE *out, std::FILE *err)
{
    const ReadOnlyFolder data(folder);
    if (!data.isOpen())
        return fail(err, QStringLiteral("Cannot open folder %1").arg(folder));

    ArchiveFile::ReadResult archive;
    const ReadOnlyFolder::File weeksFile = data.read(ArchiveFile::FileName, ArchiveFile::MaxFileSize);
    switch (weeksFile.state) {
    case ReadOnlyFolder::State::Read:
        archive = ArchiveFile::read(weeksFile.bytes);
        break;
    case ReadOnlyFolder::State::Missing:
        break; // no week calculated yet
    case ReadOnlyFolder::State::TooLarge:
        return fail(err, QStringLiteral("%1 is larger than %2 MiB and was not read")
                             .arg(weeksFile.entry)
                             .arg(ArchiveFile::MaxFileSize / (1024 * 1024)));
    default:
        return fail(err, QStringLiteral("Cannot open file %1").arg(ArchiveFile::FileName));
    }

    QStringList totals;
    const ReadOnlyFolder::File totalsFile = data.read(DataFiles::Totals, DataFolder::MaxFileSize);
    if (totalsFile.state == ReadOnlyFolder::State::Read)
        totals = splitLines(TextEncoding::decode(totalsFile.bytes).text);
    else if (totalsFile.state != ReadOnlyFolder::State::Missing)
        return fail(err, QStringLiteral("Cannot open file %1").arg(DataFiles::Totals));

    // The weeks as the program would see them beside these totals.
    WeekArchive weeks;
    weeks.setWeeks(archive.weeks);
    weeks.agreeWith(totals);
    const std::optional<QByteArray> csv =
        ArchiveFile::write(totals.mid(0, weeks.undatedCount(int(totals.size()))), weeks.weeks());
    if (!csv)
        return fail(err, QStringLiteral("the export would be larger than %1 MiB").arg(ArchiveFile::MaxFileSize / (1024 * 1024)));

    if (target == QLatin1String("-")) {
        if (!print(out, *csv))
            return fail(err, QStringLiteral("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    } else {
        if (const QString error = writeTo(folder, target, *csv); !error.isEmpty())
            return fail(err, error);
    }
    if (archive.problemCount == 0)
        return 0;
    std::fprintf(err, "vivelta: %s\nvivelta: the rest was exported.\n",
                 ArchiveFile::report(archive).toLocal8Bit().constData());
    return ExportedDamaged;
}

} // namespace ExportCommand
