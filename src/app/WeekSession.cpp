#include "WeekSession.h"

#include "model/AppError.h"
#include "model/WeekArchive.h"
#include "model/NumberText.h"
#include "model/TextLines.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "storage/ArchiveExport.h"
#include "storage/DataFiles.h"
#include "storage/DataFolder.h"
#include "storage/FolderArchive.h"
#include "storage/FolderLock.h"
#include "storage/FolderNote.h"
#include "storage/ReadOnlyFolder.h"
#include "storage/SaveJournal.h"
#include "storage/SheetFile.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

namespace {

// The session the process's end still saves: Qt ends the process with exit() when the display
// connection is lost, with no window event; the book is still whole then.
WeekSession *sessionAtExit = nullptr;

struct SheetFiles
{
    WeekBook::Sheet sheet;
    const QString &read;
    const QString &written;
};

// The sheets in the order the save writes them; each is read under one name and written under
// another that the case-blind match makes the same file.
const SheetFiles sheetFiles[] = {
    {WeekBook::Sheet::Health, DataFiles::HealthSheet, DataFiles::HealthSheetWritten},
    {WeekBook::Sheet::Indulgence, DataFiles::IndulgenceSheet, DataFiles::IndulgenceSheet},
    {WeekBook::Sheet::Exercise, DataFiles::ExerciseSheet, DataFiles::ExerciseSheet},
};

// Found by its sheet, so that the order above may change.
const SheetFiles &filesOf(WeekBook::Sheet sheet)
{
    return *std::find_if(std::begin(sheetFiles), std::end(sheetFiles),
                         [sheet](const SheetFiles &files) { return files.sheet == sheet; });
}

} // namespace

void WeekSession::closeAtExit()
{
    if (!sessionAtExit || sessionAtExit->isClosed())
        return;
    QStringList errors;
    ErrorHandler::setSink([&errors](const QString &message) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(VivApplication::errorText(message)));
        errors << message;
    });
    ErrorHandler::guard([] { sessionAtExit->close(); });
    ErrorHandler::setSink({});
    sessionAtExit->leaveWord(errors);
    // No destructor runs after exit(): the lock file goes here, as it goes at any other end.
    sessionAtExit->m_lock.reset();
}

WeekSession::WeekSession(const QString &path)
    : m_folderFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , m_lock(std::make_unique<FolderLock>(m_folderFd.get()))
    , m_folder(std::make_unique<DataFolder>(Fd(m_folderFd ? ::fcntl(m_folderFd.get(), F_DUPFD_CLOEXEC, 0) : -1)))
    , m_archive(std::make_unique<FolderArchive>(*m_folder, m_folderFd.get()))
{
    m_book.setArchiveStore(m_archive.get());
    // Through the error handler, after the change it is about: the box shows once the handler returns.
    QObject::connect(&m_book, &WeekBook::archiveUnusable, &m_book, [](const QString &reason) {
        ErrorHandler::report(QStringLiteral("%1. The weekly totals are saved only with their weeks: while this "
                                            "change stands, the data files will not be saved")
                                 .arg(reason));
    });
}

void WeekSession::closeAtProcessExit()
{
    static const bool registered = std::atexit(closeAtExit) == 0;
    Q_UNUSED(registered);
    sessionAtExit = this;
}

WeekSession::~WeekSession()
{
    if (sessionAtExit == this)
        sessionAtExit = nullptr;
}

bool WeekSession::claim()
{
    return m_lock->tryLock();
}

QString WeekSession::lockProblem() const
{
    return m_lock->problem();
}

QByteArray WeekSession::identity() const
{
    return m_lock->identity();
}

QString WeekSession::finishCutShortSave()
{
    if (!m_folderFd)
        return QString(); // the reads report a folder that cannot be opened
    try {
        SaveJournal(m_folderFd.get()).recover();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

QString WeekSession::note() const
{
    return m_folderFd ? FolderNote(m_folderFd.get()).text() : QString();
}

void WeekSession::dropNote()
{
    if (m_folderFd)
        FolderNote(m_folderFd.get()).remove();
}

void WeekSession::removeLeftovers()
{
    m_folder->removeLeftovers();
}

void WeekSession::readSheetsAndRunningTotal()
{
    using Sheet = WeekBook::Sheet;
    for (Sheet sheet : {Sheet::Indulgence, Sheet::Health, Sheet::Exercise}) {
        const SheetFiles &files = filesOf(sheet);
        LoadGrid(m_book.sheet(sheet), *m_folder, files.read);
        m_rowsRead[int(sheet)] = m_book.sheet(sheet).rowCount();
    }
    m_book.setItemList(Sheet::Exercise, editorText(m_folder->readText(DataFiles::ExerciseItems)));
    const QString runningTotalFile = editorText(m_folder->readText(DataFiles::RunningTotal));
    m_book.setRunningTotalFile(runningTotalFile);
    try {
        m_book.setRunningTotal(textToNumber(splitLines(runningTotalFile).value(0)));
    } catch (...) {
        m_folder->markFailed(DataFiles::RunningTotal);
        throw;
    }
}

void WeekSession::readListsAndTotals()
{
    using Sheet = WeekBook::Sheet;
    m_book.sortItemList(Sheet::Exercise);
    m_book.setItemList(Sheet::Health, editorText(m_folder->readText(DataFiles::HealthItems)));
    m_book.sortItemList(Sheet::Health);
    m_book.setItemList(Sheet::Indulgence, editorText(m_folder->readText(DataFiles::IndulgenceItems)));
    m_book.sortItemList(Sheet::Indulgence);
    m_book.totals()->setEntries(splitLines(m_folder->readText(DataFiles::Totals)));
}

WeekState WeekSession::weekState() const
{
    return WeekState::ofBook(m_book, m_book.lastCalculatedAt());
}

WeekArchive *WeekSession::archive()
{
    return m_book.archive();
}

QString WeekSession::exportTo(const QString &path, ExportLayout layout)
{
    WeekArchive *weeks = archive();
    if (!weeks)
        return m_book.archiveProblem().isEmpty()
            ? QStringLiteral("The weeks cannot be read without the weekly totals (%1).").arg(DataFiles::Totals)
            : QStringLiteral("The weeks cannot be read: %1.").arg(m_book.archiveProblem());
    if (layout == ExportLayout::Items)
        weeks->readItems(std::numeric_limits<int>::max());
    const std::optional<QByteArray> csv = ArchiveExport::csv(m_book.totals()->entries(), *weeks, layout);
    if (!csv)
        return ArchiveExport::tooLarge();
    return ArchiveExport::writeTo(ReadOnlyFolder(m_folderFd.get()), path, *csv);
}
// The files are written one after another and put in place together at the end, all or none: a
// file that fails is only noted as the batch goes on, so that every failure is known.
void WeekSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    noteDroppedRows();
    m_folder->beginBatch();
    saveAll();
    m_folder->commit();
}

// Rows beyond a shown sheet's last were dropped: the file that held them is kept whole in the history.
void WeekSession::noteDroppedRows()
{
    for (const SheetFiles &files : sheetFiles) {
        if (m_book.sheet(files.sheet).rowCount() < m_rowsRead[int(files.sheet)])
            m_folder->markDroppedRows(files.read);
    }
}

void WeekSession::saveAll()
{
    using Sheet = WeekBook::Sheet;
    m_folder->saveText(DataFiles::Totals, listFileText(m_book.totals()->entries()));
    m_folder->saveText(DataFiles::HealthItems, m_book.itemList(Sheet::Health));
    m_folder->saveText(DataFiles::IndulgenceItems, m_book.itemList(Sheet::Indulgence));
    m_folder->saveText(DataFiles::ExerciseItems, m_book.itemList(Sheet::Exercise));
    m_folder->saveText(DataFiles::RunningTotal, m_book.runningTotalFile());
    for (const SheetFiles &files : sheetFiles)
        SaveGrid(m_book.sheet(files.sheet), *m_folder, files.written);
    m_archive->save(m_book);
}

bool WeekSession::leaveWord(const QStringList &unshownErrors)
{
    QStringList lines;
    for (const QString &notice : m_folder->takeNotices()) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(notice));
        lines << notice;
    }
    for (const QString &error : unshownErrors)
        lines << QStringLiteral("The last save did not finish: %1").arg(VivApplication::errorText(error));
    for (const QString &report : m_archive->takeReport(m_book)) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(report));
        lines << report;
    }
    const QStringList failure = m_folder->takeFailureReport();
    for (const QString &line : failure) {
        std::fprintf(stderr, "Vivelta: %s\n", qPrintable(line));
        lines << line;
    }
    if (m_folderFd) {
        FolderNote note(m_folderFd.get());
        if (!note.add(lines))
            std::fprintf(stderr, "Vivelta: The note for the next start (%s) could not be written: %s\n",
                         qPrintable(FolderNote::FileName), qPrintable(note.error()));
    }
    std::fflush(stderr);
    return !failure.isEmpty();
}
