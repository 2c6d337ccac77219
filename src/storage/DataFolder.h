#pragma once

#include "model/AppError.h"
#include "storage/Fd.h"
#include "storage/FileReplacement.h"
#include "storage/TextEncoding.h"
#include "storage/VersionHistory.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One folder of data files, held open from start to end, so that the files go back to the folder
// the program started in even when it is renamed or replaced meanwhile. Names are matched without
// regard to letter case and settled at the first read; each file is written back in the encoding
// it was read in; and the folder remembers what each read found, so that shutdown never replaces
// stored data that this run did not hold. The week archive's files in their own folder are named
// by their paths ("weeks/2026.csv", see ArchivePaths), exactly, and never reached through a link.
class DataFolder
{
public:
    enum class ReadState {
        NotReached, // no read was attempted
        Read,       // read whole
        Missing,    // did not exist
        Unreadable, // exists but is no regular file, is too large, or could not be read
        Failed,     // read, but its content was rejected
    };

    // Far beyond any real data file, small enough that reading one stays quick.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    explicit DataFolder(const QString &path = QString());
    // The folder already open as folder, which the data folder takes over.
    explicit DataFolder(Fd folder);
    // Saves nothing: new files not put in place by commit() are removed.
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // Removes the new files of saves that a kill cut short, here, in the history, and in the
    // folders that data files linked from here lead into; only the program's own temporaries'
    // names are touched.
    void removeLeftovers();

    // The file's whole text. Throws "Cannot open file <name>" with the name as given, also for
    // anything that is not a regular file, and a clear message for a file above MaxFileSize or
    // for a second name of a file already read (a link, or the same file under two names): the
    // two saves would each replace the other's.
    QString readText(const QString &name);
    // The file's content as it stands, for a file of a format of its own; the same errors as
    // readText(), within the file's own size bound.
    QByteArray readBytes(const QString &name);
    // The file's content was read but rejected, so its stored data is not in the program.
    void markFailed(const QString &name);
    ReadState readState(const QString &name) const;

    // The shutdown write: replaces the file's content safely (see FileReplacement), keeping the
    // version it replaces in the folder's history. A file this run did not hold (not reached or
    // unreadable) is left as it is, and so is one whose text the run did not change, even when
    // another program changed it meanwhile. Outside a batch it is a save of its own, and throws
    // as commit() does; in a batch a failure is only noted, and commit() reports it.
    void saveText(const QString &name, const QString &text);
    // The same for a file of a format of its own, written as the bytes given.
    void saveBytes(const QString &name, const QByteArray &bytes);
    // The save removes the file, which this run read (the archive's single file of earlier
    // versions, once its weeks are in the archive's folder): its version is kept in the history,
    // and the removal goes with the other files of the save, all or none.
    void remove(const QString &name);
    // The save needs to write the file and cannot, for the reason given (it could not be read, say):
    // the save fails as a whole as if writing it had failed, and nothing of it is kept.
    void cannotSave(const QString &name, const AppError &why);
    // The most bytes a data file may hold to be read or written: MaxFileSize, and more for the
    // week archive's single file of earlier versions.
    static qint64 maxSizeOf(const QString &name);
    // The file held more than the program keeps (rows beyond a sheet's last): the version it
    // replaces is kept in the history until a newer one of that kind.
    void markDroppedRows(const QString &name);
    // Holds back the replacements of the saves that follow until commit(): each new file is
    // written at once, but all are synced first and then put in place together, so that a whole
    // save waits on the disk about twice instead of twice per file.
    void beginBatch();
    // Puts the held replacements in place all together or not at all, through the save journal,
    // after keeping every version they replace in the folder's history; each file is looked at
    // again for changes by another program just before. When any file of the save could not be
    // written, synced or put in place, none is: every file stays as it was, the new versions are
    // kept in the history as "not saved" where the disk allows, and the error of the first file
    // that failed is thrown: "Cannot create file <name>" with the name as given (also for a text
    // larger than MaxFileSize), or "Stream write error". failureReport() then tells the rest.
    void commit();
    // What the user should hear of the saves so far, once: which versions were kept because
    // another program had changed them, or because they held rows the program does not keep.
    QStringList takeNotices();
    // What the user must know of the last save that failed, once, a sentence a line: every file
    // that failed and the system's reason, that the files as they were are kept, and where the
    // run's new versions are kept and how to put them in place. Empty when no save failed.
    QStringList takeFailureReport();

private:
    struct FileRecord
    {
        ReadState state = ReadState::NotReached;
        Encoding encoding = Encoding::Utf8;
        QString diskName;   // the entry that was read; the save writes this same one
        QByteArray bytes;   // the content as read, to see whether someone else changed it
        QString linkedPath; // for a link: the file it led to
        dev_t device = 0;   // the file that was read, so a second name for it is seen
        ino_t inode = 0;
        bool droppedRows = false;
    };
    // A new file of the save, written and waiting to go in place, or one that failed.
    struct Held
    {
        Fd folder; // the archive's folder the file is in, held while the file is
        std::optional<FileReplacement> file; // none when it could not be written, or is removed
        bool removal = false;
        QString name;       // as the program names it, for messages
        QString entry;      // the entry in this folder it replaces
        VersionHistory::Reason reason;
        // What the file held when the program last looked; none when it did not exist.
        std::optional<QByteArray> expected;
        TextEncoding::Encoded text; // the new content, for the record and for the history
        std::optional<AppError> failure;
        bool unknown = false; // what the file would hold is not known (see cannotSave)
        bool placed = false;
    };

    static QString key(const QString &name) { return name.toCaseFolded(); }
    static bool isOwnLeftover(const QString &entry);
    void relist();
    QString existingName(const QString &name);
    QByteArray readFile(const QString &diskName, const QString &name, FileRecord &record) const;
    bool exists(const QString &diskName) const;
    void readRecord(const QString &name, FileRecord &record);
    void hold(const QString &name, TextEncoding::Encoded encoded);
    void refuseSecondName(const QString &name, const FileRecord &record) const;
    void removeLinkedLeftovers(const QString &entry);
    bool changedOutside(const Held &held) const;
    Fd openCurrent(const QString &diskName) const;
    bool isStillFile(const QString &diskName) const;
    void putInPlace(std::vector<Held> &held);
    // Whether any version was kept.
    bool keepVersions(std::vector<Held> &held, const QDateTime &now);
    void putInOtherFolders(std::vector<Held> &held);
    void settle(const std::vector<Held> &held);
    [[noreturn]] void fail(std::vector<Held> &held, const AppError &error);
    QString keepUnsaved(const std::vector<Held> &held);

    Fd m_folder;
    QHash<QString, FileRecord> m_files;
    QStringList m_entries;
    QStringList m_notices;
    QStringList m_failureReport;
    bool m_listed = false;
    bool m_listedForSave = false;
    bool m_batch = false;
    std::vector<Held> m_held;
};
