#pragma once

#include "model/ArchiveSource.h"
#include "model/WeekBook.h"
#include "model/WeekState.h"
#include "storage/Fd.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class DataFolder;
class FolderArchive;
class FolderLock;

// One run's week, from the data folder it is kept in and back: the folder, opened once and held
// for this program alone; the eight files read into the book at start-up, and the week archive
// that the book reads from the folder the first time something needs it; and the one save at the
// end, whichever way the program ends (the window closed, a signal, the desktop session ending,
// the display lost). Nothing else reads or writes the data files, and nothing else saves.
class WeekSession : public ArchiveSource
{
public:
    // Opens the folder at path; it is this folder that is read and written from then on, even
    // when it is renamed or replaced while the program runs.
    explicit WeekSession(const QString &path);
    ~WeekSession() override;
    WeekSession(const WeekSession &) = delete;
    WeekSession &operator=(const WeekSession &) = delete;

    WeekBook &book() { return m_book; }
    // The week as it stands in the book, marks not yet saved included, with this run's latest
    // Calculate that was not taken back: what a reminder asks a running program for.
    WeekState weekState() const;

    // Takes the folder for this program alone; false when another program holds it, or when the
    // lock cannot be had safely, which lockProblem() then tells.
    bool claim();
    QString lockProblem() const;
    // The folder's device and inode, the same by whatever path it is reached; empty without a
    // folder. A later start finds the program that holds the folder by it.
    QByteArray identity() const;
    // Finishes or undoes a save that a kill cut short; call it before anything is read. The message
    // of a failure, or an empty text.
    QString finishCutShortSave();
    // What the last run left to tell the user, and its removal once told.
    QString note() const;
    void dropNote();
    // Removes the new files of saves that a kill cut short.
    void removeLeftovers();

    // The stored week, read in the start-up order in two parts. An error stops at the failing file
    // and leaves what was read before it in the book.
    void readSheetsAndRunningTotal();
    void readListsAndTotals();

    // The book's week archive, read the first time it is asked for; null when the archive may not
    // be used this run (the weekly totals it stands beside were not read) or cannot be read.
    WeekArchive *archive() override;
    QString exportTo(const QString &path, ExportLayout layout = ExportLayout::Items) override;

    // The save: every file whose text this run changed goes back. Runs once, however often it is
    // asked; throws the first failure.
    void close();
    bool isClosed() const { return m_closed; }
    // Qt ends the process with exit() when the display connection is lost, with no window event:
    // from now on that exit still closes the session. Called once the start-up is done, since the
    // exit destroys the statics made after this call before it closes.
    void closeAtProcessExit();

    // What the user did not see of this run goes to stderr and into the folder's note, which the
    // next start shows: versions kept because another program changed a file, the errors that no
    // box could show any more (already written to stderr), and for a save that failed, every file
    // and why, and where what it would have saved is kept. True when a save failed.
    bool leaveWord(const QStringList &unshownErrors);

private:
    static void closeAtExit();
    void saveAll();
    void noteDroppedRows();

    WeekBook m_book;
    Fd m_folderFd;
    std::unique_ptr<FolderLock> m_lock;
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<FolderArchive> m_archive;
    // Each sheet's rows as its file gave them, so rows that showing the sheet dropped are known.
    std::array<int, 3> m_rowsRead{};
    bool m_closed = false;
};
