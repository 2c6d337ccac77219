#pragma once

#include "storage/Fd.h"

#include <QString>

// Holds a folder for this process alone, so that two programs never each write back their own view
// of the same data files. The kernel drops the lock when the holder ends in any way, so no stale
// lock file is ever left for the user to remove.
class FolderLock
{
public:
    explicit FolderLock(const QString &path);

    // False when another holder has the folder. A folder that cannot be opened is not shared by
    // anyone: true, and its reads and writes report the fault themselves.
    bool tryLock();

private:
    Fd m_folder;
};
