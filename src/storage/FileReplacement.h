#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <sys/stat.h>

// A new content for one file of a folder: written beside it under a temporary name, synced, and
// only then renamed over it, so that a kill or a full disk at any moment leaves the old file or
// the new one, whole. The new file keeps the old one's permissions (as root, its owner too). A
// file without any write permission, or one the user may not write or does not own, is never
// replaced. A link is written through, and kept, only while it leads to the regular file that
// was read; FIFOs, devices and folders are never replaced.
class FileReplacement
{
public:
    // Replaces `entry` of the folder dirFd; linkedPath is where the entry led when it was read
    // (empty when it was no link). Throws "Cannot create file <name>" for an entry that must not
    // be replaced.
    FileReplacement(int dirFd, const QString &entry, const QString &linkedPath, const QString &name);
    FileReplacement(FileReplacement &&) = default;
    FileReplacement &operator=(FileReplacement &&) = default;
    // A new file that was not put in place is removed.
    ~FileReplacement();

    // The file now in place, opened for reading; closed when it cannot be opened.
    Fd openCurrent() const;

    // Writes the new file under its temporary name. Throws "Cannot create file <name>" or "Stream
    // write error", leaving nothing behind.
    void write(const QByteArray &bytes);
    // Lets the disk start on the new file now, so that a sync later finds the work mostly done.
    void startSync();
    bool sync();
    // Renames the new file over the entry. Throws "Cannot create file <name>".
    void putInPlace();
    // Both, for a replacement on its own. Throws "Stream write error" when the sync fails.
    void syncAndPutInPlace();
    // The entry it replaces, and the new file's name beside it until it is put in place.
    QString entry() const { return m_entry; }
    QString newFileName() const { return QFile::decodeName(m_tempName); }
    // The new file was put in place by another (the save journal): it is no longer this one's.
    void handedOver() { m_tempName.clear(); }
    // The replacement happens in another folder than the one given: the folder a link leads into.
    bool inOtherFolder() const { return bool(m_otherFolder); }
    int folder() const { return m_dirFd; }

    // The rename is durable only once the folder's entries are on disk.
    static bool syncFolder(int dirFd);
    static Fd openForReading(int dirFd, const QString &entry);
    // The path of the file an open descriptor stands for, links resolved.
    static QString pathOf(int fd);

private:
    void refuseUnlessWritable() const;
    void createTemporary();

    int m_dirFd;
    Fd m_otherFolder;
    QString m_entry;
    QString m_name;
    struct stat m_current = {};
    std::optional<struct stat> m_like;
    Fd m_temp;
    QByteArray m_tempName;
};
