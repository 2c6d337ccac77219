#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QList>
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
    struct Wanted
    {
        QString name;
        qint64 limit = 0;
    };
    enum class SaveState {
        Read,
        CutShort,     // a save that a kill cut short, which only acting on its journal would settle
        KeptChanging, // saves went on while the files were read, every time they were read
    };

    explicit ReadOnlyFolder(const QString &path);
    // The folder open as fd, which stays the caller's.
    explicit ReadOnlyFolder(int fd);

    bool isOpen() const { return bool(m_folder); }
    int fd() const { return m_folder.get(); }
    // Removed while it was open (the current folder of a shell, for one): it holds nothing more.
    bool isRemoved() const;

    // The entry for name: the one spelt exactly so, or else the first in code-unit order that
    // differs only in letter case; empty when there is none. A file of the week archive's folder
    // ("weeks/2026.csv") is spelt exactly.
    QString entryFor(const QString &name) const;
    // The week archive's files as the folder holds them now, the years' and (withWeeks) the weeks',
    // with those a save cut short would bring; listed is false when the archive's folder cannot be
    // looked into.
    QStringList archivePaths(bool withWeeks, bool &listed) const;
    // The whole file, if it is a regular file of at most limit bytes (a link to one is followed).
    File read(const QString &name, qint64 limit) const;
    // The files wanted, in that order, as one save left them, however the program saves
    // meanwhile. A save that a kill cut short is read as the next start will finish or undo it,
    // without acting on its journal; a save made while the files are read is seen by their
    // identities (device, inode, size and time), and they are read again, a few times at most.
    SaveState readSave(const QList<Wanted> &wanted, QList<File> &files);
    // Whether the file at device and inode is one of the named files of this folder.
    bool isOneOf(const QStringList &names, dev_t device, ino_t inode) const;

private:
    struct Source;
    SaveState readSaveOnce(const QList<Wanted> &wanted, QList<File> &files);
    QList<Source> sourcesOf(const QList<Wanted> &wanted) const;
    File readEntry(const QString &entry, qint64 limit, Fd &opened) const;

    Fd m_folder;
    QStringList m_entries;
};
