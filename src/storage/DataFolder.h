#pragma once

#include "storage/TextEncoding.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct stat;

// One folder of data files, held open from start to end, so that the files go back to the folder
// the program started in even when it is renamed or replaced meanwhile. Names are matched without
// regard to letter case and settled at the first read; each file is written back in the encoding
// it was read in; and the folder remembers what each read found, so that shutdown never replaces
// stored data that this run did not hold.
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
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    QString path() const { return m_path; }

    // Takes the folder for this process alone, until the folder object is destroyed or the process
    // ends in any way. False when another program holds it.
    bool lock();
    // The folder's device and inode, the same by whatever path it is reached; empty without a
    // folder. Other programs find the one that holds the folder by it.
    QByteArray identity() const;
    // Removes the temporary files that a save cut short by a kill left behind; only names of the
    // form this class gives them are touched.
    void removeLeftovers();

    // The file's whole text. Throws "Cannot open file <name>" with the name as given, also for
    // anything that is not a regular file, and a clear message for a file above MaxFileSize.
    QString readText(const QString &name);
    // The same read, the bytes left undecoded for a reader that takes them apart itself; kind
    // tells what they are. readText is this and TextEncoding::decode.
    QByteArray readBytes(const QString &name, TextEncoding::Kind &kind);
    // The file's content was read but rejected, so its stored data is not in the program.
    void markFailed(const QString &name);
    ReadState readState(const QString &name) const;
    // The encoding the file will be written in: that of its read, UTF-8 for a new file.
    Encoding encoding(const QString &name) const;

    // Replaces the file's whole content safely: the old content stays whole on any failure.
    // Throws "Cannot create file <name>" with the name as given, or "Stream write error".
    void writeText(const QString &name, const QString &text);
    // The shutdown write. A file this run did not hold (not reached or unreadable) is left as it
    // is; a file whose content was rejected, or that someone else changed since it was read, is
    // first copied to "<name on disk>.bak"; a file that already holds the text is left alone.
    void saveText(const QString &name, const QString &text);
    // saveText for a text that is all ASCII, given as its bytes, which are the same in either
    // encoding: they are compared, written and kept as they are.
    void saveAscii(const QString &name, const QByteArray &bytes);
    // Holds back the replacements of the saves that follow until commit(): each new file is
    // written at once, but all are synced first and then put in place together, so that a whole
    // save waits on the disk about twice instead of twice per file. A kill at any moment still
    // leaves every file whole, old or new.
    void beginBatch();
    // Puts the held replacements in place and makes every replacement since the last call durable,
    // with one sync of the folder. Throws "Stream write error" or "Cannot create file <name>" for
    // the first held one that fails; it and those after it are dropped and their old files kept.
    void commit();

    // The name on disk of the file that matches, or an empty text when none does. With several
    // matches the exact spelling wins, else the first in code-unit order.
    QString existingName(const QString &name) const;

private:
    struct FileRecord
    {
        ReadState state = ReadState::NotReached;
        Encoding encoding = Encoding::Utf8;
        QString diskName;  // the entry that was read; the save writes this same one
        QByteArray bytes;  // the content as read, to see whether someone else changed it
        QString linkedPath; // for a link: the file it led to
    };
    // Where a save writes: a folder (ours, or the one a link leads into) and a name in it.
    struct Target;

    static QString key(const QString &name) { return name.toCaseFolded(); }
    const QStringList &entries() const;
    void relist() const;
    void forgetEntry(const QString &diskName);
    QByteArray readBytesFrom(const QString &diskName, const QString &name, FileRecord &record,
                             TextEncoding::Kind &kind);
    Target targetFor(const QString &diskName, const QString &name, const FileRecord &record) const;
    bool changedSinceRead(const Target &target, const FileRecord &record) const;
    void save(const QString &name, const std::function<void(FileRecord &, const Target &, bool)> &storeIn);
    void store(FileRecord &record, const QString &name, const QString &text, const Target &target, bool mustWrite);
    void storeAscii(FileRecord &record, const QString &name, const QByteArray &bytes, const Target &target,
                    bool mustWrite);
    static void noteStored(FileRecord &record);
    void backUp(const Target &target, const QString &diskName);
    void replace(int dirFd, const QString &entry, const struct stat *like, const QString &name,
                 const std::function<bool(int fd)> &fill);
    void noteWritten(int dirFd, const QString &entry);

    QString m_path;
    int m_dirFd = -1;
    QHash<QString, FileRecord> m_files;
    QByteArray m_spare; // room a save narrows an ASCII text into; see store()
    mutable QStringList m_entries;
    mutable bool m_listed = false;
    bool m_listedForSave = false;
    bool m_needsSync = false;
    struct Held;
    bool m_batch = false;
    std::vector<Held> m_held;
};
