#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A data folder looked into without changing anything in it: no file is created, written,
// locked or renamed, so it works while the program runs on the folder. Names are matched as the
// program matches them, without regard to letter case; each read is bounded.
class ReadOnlyFolder
{
public:
    enum class State {
        Read,
        Missing,    // no entry of that name
        NotAFile,   // a folder, a FIFO, a device or a broken link
        TooLarge,   // above the limit; nothing was read
        Unreadable, // could not be opened or read
    };
    struct File
    {
        State state = State::Missing;
        QByteArray bytes;
        QString entry; // the name it has in the folder
    };

    explicit ReadOnlyFolder(const QString &path);

    bool isOpen() const { return bool(m_folder); }
    int fd() const { return m_folder.get(); }

    // The entry for name: the one spelt exactly so, or else the first in code-unit order that
    // differs only in letter case; empty when there is none.
    QString entryFor(const QString &name) const;
    // The whole file, if it is a regular file of at most limit bytes (a link to one is followed).
    File read(const QString &name, qint64 limit) const;
    // Whether the file at device and inode is one of the named files of this folder.
    bool isOneOf(const QStringList &names, dev_t device, ino_t inode) const;

private:
    Fd m_folder;
    QStringList m_entries;
};
