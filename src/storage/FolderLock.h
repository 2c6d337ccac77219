#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QString>

// Holds a folder for this process alone, so that two programs never each write back their own view
// of the same data files. The kernel drops the lock when the holder ends in any way, so no stale
// lock file is ever left for the user to remove.
class FolderLock
{
public:
    explicit FolderLock(const QString &path);
    // The folder already open as dirFd, which stays the caller's.
    explicit FolderLock(int dirFd);

    // False when another holder has the folder. A folder that cannot be opened is not shared by
    // anyone: true, and its reads and writes report the fault themselves.
    bool tryLock();
    // The folder's device and inode, the same by whatever path it is reached; empty without a
    // folder. A later start finds the program that holds the folder by it.
    QByteArray identity() const;

private:
    Fd m_folder;
};
