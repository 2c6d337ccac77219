#include "storage/FolderArchive.h"

#include "model/AppError.h"
#include "model/WeekArchive.h"
#include "model/WeekBook.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/FileErrors.h"

FolderArchive::FolderArchive(DataFolder &folder)
    : m_folder(folder)
{
}

std::unique_ptr<WeekArchive> FolderArchive::read(const QStringList &totals)
{
    if (m_folder.readState(DataFiles::Totals) != DataFolder::ReadState::Read)
        return nullptr;
    QByteArray bytes;
    try {
        bytes = m_folder.readBytes(DataFiles::Archive);
    } catch (const AppError &) {
        // None yet is the usual case: it is made at the save. One that cannot be read stays, and
        // so do the totals beside it.
        if (m_folder.readState(DataFiles::Archive) != DataFolder::ReadState::Missing)
            throw;
    }
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    auto archive = std::make_unique<WeekArchive>();
    archive->setWeeks(read.weeks);
    const WeekArchive::Agreement agreement = archive->agreeWith(totals);
    if (read.problemCount > 0) {
        // A save that changes a week writes what could be read; the damaged file goes to the history.
        m_folder.markFailed(DataFiles::Archive);
        m_report << ArchiveFile::report(read);
    }
    if (!agreement.isAgreed())
        m_report << ArchiveFile::report(agreement, archive->weeks());
    return archive;
}

void FolderArchive::save(const WeekBook &book)
{
    if (const WeekArchive *archive = book.readArchive(); archive && archive->isChanged()) {
        if (const std::optional<QByteArray> bytes = ArchiveFile::write(archive->weeks()))
            m_folder.saveBytes(DataFiles::Archive, *bytes);
        else
            m_folder.cannotSave(DataFiles::Archive,
                                FileErrors::tooLargeToCreate(DataFiles::Archive, ArchiveFile::MaxFileSize));
    } else if (book.totalsChangedWithoutArchive()) {
        m_folder.cannotSave(DataFiles::Archive, AppError(book.archiveProblem()));
    }
}

QStringList FolderArchive::takeReport()
{
    return std::exchange(m_report, {});
}
