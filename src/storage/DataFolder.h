#pragma once

#include "storage/TextEncoding.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// One folder of data files. Names are matched without regard to letter case, each file is written
// back in the encoding it was read in, and the folder remembers how far each file's reading got
// so that shutdown never replaces stored data that this run did not hold.
class DataFolder
{
public:
    enum class ReadState {
        NotReached, // no read was attempted
        Read,       // read whole
        Missing,    // did not exist
        Unreadable, // exists but could not be opened or read
        Failed,     // read, but its content was rejected
    };

    explicit DataFolder(const QString &path = QString());

    QString path() const { return m_path; }

    // The file's whole text. Throws "Cannot open file <name>" with the name as given.
    QString readText(const QString &name);
    // The file's content was read but rejected, so its stored data is not in the program.
    void markFailed(const QString &name);
    ReadState readState(const QString &name) const;
    // The encoding the file will be written in: that of its read, UTF-8 for a new file.
    Encoding encoding(const QString &name) const;

    // Replaces the file's whole content safely: the old content stays whole on any failure.
    // Throws "Cannot create file <name>" with the name as given, or "Stream write error".
    void writeText(const QString &name, const QString &text);
    // The shutdown write. A file this run did not hold (not reached or unreadable) is left as it
    // is; a file whose content was rejected is first copied to "<name on disk>.bak".
    void saveText(const QString &name, const QString &text);

    // The name on disk of the file that matches, or an empty text when none does. With several
    // matches the exact spelling wins, else the first in sorted order.
    QString existingName(const QString &name) const;

private:
    struct FileRecord
    {
        ReadState state = ReadState::NotReached;
        Encoding encoding = Encoding::Utf8;
    };

    static QString key(const QString &name) { return name.toCaseFolded(); }
    QString filePath(const QString &diskName) const;
    QString readTextFrom(const QString &diskName, const QString &name, FileRecord &record);
    void writeBytes(const QString &name, const QByteArray &bytes);
    void backUp(const QString &diskName);
    void syncFolder() const;

    QString m_path;
    QHash<QString, FileRecord> m_files;
};
