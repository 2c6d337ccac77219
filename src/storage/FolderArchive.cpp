#include "storage/FolderArchive.h"

#include "model/AppError.h"
#include "model/WeekArchive.h"
#include "model/WeekBook.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchivePaths.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/FileErrors.h"
#include "storage/FileOps.h"

#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 Mebibyte = 1024 * 1024;

} // namespace

FolderArchive::FolderArchive(DataFolder &folder, int dataFd)
    : m_folder(folder)
    , m_dataFd(dataFd)
{
}

bool FolderArchive::isAvailable() const
{
    return m_folder.readState(DataFiles::Totals) == DataFolder::ReadState::Read;
}

QString FolderArchive::name() const
{
    return m_years && !m_years->isEmpty() ? ArchivePaths::Folder : ArchiveFile::FileName;
}

void FolderArchive::tell(const QString &report)
{
    if (!report.isEmpty())
        m_report << report;
}

// The years with a file, from one look at the archive's folder; none when there is no folder yet.
void FolderArchive::listYears()
{
    if (m_years)
        return;
    const Fd folder = ArchivePaths::openFolder(m_dataFd);
    if (!folder) {
        struct stat info = {};
        if (errno == ENOENT && ::fstatat(m_dataFd, FileOps::native(ArchivePaths::Folder).constData(), &info,
                                         AT_SYMLINK_NOFOLLOW) != 0) {
            m_years.emplace();
            return;
        }
        throw FileErrors::cannotOpen(ArchivePaths::Folder, errno == ENOTDIR || errno == ELOOP
                                                               ? QStringLiteral("it is not a folder")
                                                               : FileErrors::reasonOf(errno));
    }
    m_years = ArchivePaths::yearsIn(folder.get());
}

const QList<ArchivedWeek> &FolderArchive::yearWeeks(int year)
{
    listYears();
    const auto found = m_yearWeeks.find(year);
    if (found != m_yearWeeks.end())
        return found->second;
    QList<ArchivedWeek> &weeks = m_yearWeeks[year];
    if (!m_years->contains(year))
        return weeks; // a year without a week yet
    const QString path = ArchivePaths::yearFile(year);
    QByteArray bytes;
    try {
        bytes = m_folder.readBytes(path);
    } catch (const AppError &) {
        m_yearWeeks.erase(year);
        throw;
    }
    m_yearsSize += bytes.size();
    if (m_yearsSize > MaxYearsSize) {
        m_yearWeeks.erase(year);
        throw AppError(QStringLiteral("Cannot open file %1: its years together are larger than %2 MiB")
                           .arg(ArchivePaths::Folder)
                           .arg(MaxYearsSize / Mebibyte));
    }
    const ArchiveFile::ReadResult read = ArchiveFile::readYear(bytes, year);
    weeks = read.weeks;
    if (read.problemCount > 0) {
        // A save that changes one of its weeks writes what could be read; the damaged file goes to
        // the history.
        m_folder.markFailed(path);
        tell(ArchiveFile::report(read, path));
    }
    return weeks;
}

void FolderArchive::readSingleFile()
{
    if (m_singleRead)
        return;
    QByteArray bytes;
    try {
        bytes = m_folder.readBytes(DataFiles::Archive);
    } catch (const AppError &) {
        // None is the usual case. One that cannot be read stays, and so do the totals beside it.
        if (m_folder.readState(DataFiles::Archive) != DataFolder::ReadState::Missing)
            throw;
        m_singleRead = true;
        return;
    }
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    m_single = read.weeks;
    if (read.problemCount > 0) {
        m_folder.markFailed(DataFiles::Archive);
        tell(ArchiveFile::report(read));
    }
    m_singleRead = true;
}

int FolderArchive::lastNumber(int year)
{
    readSingleFile();
    listYears();
    // The week before a new one is the newest year's last, or this year's when the clock went back.
    int last = m_single ? int(m_single->size()) : 0; // weeks.csv counts its weeks from 1
    QList<int> years{year};
    if (!m_years->isEmpty())
        years << *std::max_element(m_years->cbegin(), m_years->cend());
    for (const int y : years) {
        for (const ArchivedWeek &week : yearWeeks(y))
            last = std::max(last, week.number);
    }
    // The single file moves into the years at the save: all of it is needed then.
    if (m_single)
        readWeeks();
    return last;
}

QList<ArchivedWeek> FolderArchive::stored() const
{
    QList<ArchivedWeek> years;
    qsizetype count = 0;
    for (const auto &[year, weeks] : m_yearWeeks)
        count += weeks.size();
    years.reserve(count);
    for (const auto &[year, weeks] : m_yearWeeks)
        years += weeks;
    return ArchiveFile::merge(m_single.value_or(QList<ArchivedWeek>()), std::move(years));
}

QList<ArchivedWeek> FolderArchive::readWeeks()
{
    readSingleFile();
    listYears();
    for (const int year : std::as_const(*m_years))
        yearWeeks(year);
    return stored();
}

void FolderArchive::readItems(ArchivedWeek &week)
{
    const QString path = ArchivePaths::weekFile(week.date.year(), week.number);
    if (m_itemsSize > MaxItemsSize) {
        if (!std::exchange(m_itemsCut, true))
            tell(QStringLiteral("The weeks' items are larger than %1 MiB in all: the weeks from %2 on are shown "
                                "without them.")
                     .arg(MaxItemsSize / Mebibyte)
                     .arg(path));
        return;
    }
    const ArchivePaths::Place place = ArchivePaths::placeOf(m_dataFd, path);
    const Fd fd(place ? ::openat(place.folder, FileOps::native(place.entry).constData(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC)
                      : -1);
    struct stat info = {};
    QByteArray bytes;
    QString problem;
    const int openError = errno;
    if (!fd)
        problem = FileErrors::reasonOf(openError);
    else if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        problem = QStringLiteral("it is not a regular file");
    else if (!FileOps::readUpTo(fd.get(), DataFolder::MaxFileSize, bytes))
        problem = FileErrors::reasonOf(errno);
    else if (bytes.size() > DataFolder::MaxFileSize)
        problem = QStringLiteral("it is larger than %1 MiB").arg(DataFolder::MaxFileSize / Mebibyte);
    // None for a week of unknown marks, kept without its items by an earlier version.
    if (!fd && openError == ENOENT && !week.marks)
        return;
    if (!problem.isEmpty()) {
        tell(QStringLiteral("The items of week %1 cannot be read from %2: %3.").arg(week.number).arg(path, problem));
        return;
    }
    m_itemsSize += bytes.size();
    const ArchiveFile::ItemsResult read = ArchiveFile::readItems(bytes);
    week.items = read.items;
    tell(ArchiveFile::report(read, path));
}

void FolderArchive::save(const WeekBook &book)
{
    if (book.totalsChangedWithoutArchive()) {
        m_folder.cannotSave(name(), AppError(book.archiveProblem()));
        return;
    }
    const WeekArchive *archive = book.readArchive();
    if (!archive || !archive->isChanged())
        return;
    const QList<ArchivedWeek> added = archive->addedWeeks();
    if (m_single) {
        migrate(archive->isWhole() ? archive->weeks() : stored() + added);
        return;
    }
    QSet<int> years;
    for (const ArchivedWeek &week : added)
        years.insert(week.date.year());
    for (const int index : archive->changedWeeks())
        years.insert(archive->at(index).date.year());
    QList<int> ordered(years.cbegin(), years.cend());
    std::sort(ordered.begin(), ordered.end());
    for (const int year : std::as_const(ordered)) {
        QList<ArchivedWeek> weeks;
        if (archive->isWhole()) {
            for (const ArchivedWeek &week : archive->weeks()) {
                if (week.date.year() == year)
                    weeks.append(week);
            }
        } else {
            weeks = yearWeeks(year);
            for (const ArchivedWeek &week : added) {
                if (week.date.year() == year)
                    weeks.append(week);
            }
        }
        saveYear(year, weeks);
    }
    for (const ArchivedWeek &week : added)
        saveItems(week);
}

// Every week of weeks.csv goes into its year, with its items in a file of its own, and weeks.csv
// goes to the history, all in the one save.
void FolderArchive::migrate(const QList<ArchivedWeek> &all)
{
    std::map<int, QList<ArchivedWeek>> byYear;
    for (const ArchivedWeek &week : all)
        byYear[week.date.year()].append(week);
    for (const auto &[year, weeks] : byYear)
        saveYear(year, weeks);
    for (const ArchivedWeek &week : all) {
        if (!week.itemsUnread)
            saveItems(week);
    }
    m_folder.remove(DataFiles::Archive);
}

void FolderArchive::saveYear(int year, const QList<ArchivedWeek> &weeks)
{
    if (year < 1 || year > 9999) {
        m_folder.cannotSave(ArchivePaths::Folder,
                            FileErrors::cannotCreate(ArchivePaths::Folder,
                                                     QStringLiteral("a week of the year %1 has no file").arg(year)));
        return;
    }
    m_folder.saveBytes(ArchivePaths::yearFile(year), ArchiveFile::writeYear(weeks));
}

void FolderArchive::saveItems(const ArchivedWeek &week)
{
    if (week.itemCount() == 0 || week.date.year() < 1 || week.date.year() > 9999)
        return;
    const QString path = ArchivePaths::weekFile(week.date.year(), week.number);
    // Read first, so that a file already there (put there by hand) is replaced only with its
    // version kept in the history.
    try {
        m_folder.readBytes(path);
    } catch (const AppError &) {
        if (m_folder.readState(path) != DataFolder::ReadState::Missing) {
            m_folder.cannotSave(path, FileErrors::cannotCreate(path, QStringLiteral("a file is in its place")));
            return;
        }
    }
    m_folder.saveBytes(path, ArchiveFile::writeItems(week));
}

QStringList FolderArchive::takeReport(const WeekBook &book)
{
    const WeekArchive *archive = book.readArchive();
    if (archive && archive->isWhole())
        tell(ArchiveFile::report(archive->agreement(), archive->weeks(), name()));
    return std::exchange(m_report, {});
}
