#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QString>

// Holds a folder for this process alone, so that two programs never each write back their own view
// of the same data files. The lock is taken on a file in the folder that only its owner can open,
// ".vivelta-lock", made by the user with no permission for anyone else: a user who may only read
// the folder can open neither it nor a lock file of his own there, so he cannot lock the owner
// out. The kernel drops the lock when the holder ends in any way, so a file a kill leaves behind
// locks nothing; a holder that ends in the ordinary way removes it.
class FolderLock
{
public:
    static const QString FileName; // ".vivelta-lock"

    explicit FolderLock(const QString &path);
    // The folder already open as dirFd, which stays the caller's.
    explicit FolderLock(int dirFd);
    // Removes the lock file while still holding it, so no later start can hold a lock on a file
    // that is gone: a start checks that the file it locked is still the one in the folder.
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // False when another holder has the folder, or when the lock file is not one that only the
    // user can open: problem() then says why. A folder that cannot be opened, or one in which the
    // user may not make the lock file and none stands (a folder of another user's, a read-only
    // disk), is not held by anyone: true, and its reads and writes report the fault themselves.
    bool tryLock();
    // Whether another program holds the folder now, told without making or changing anything in
    // it: the lock file, when there is one, is locked for a moment to be shared, and let go.
    bool isHeldByAnother() const;
    // Why the folder cannot be locked, when it is not because another program holds it.
    QString problem() const { return m_problem; }
    // The folder's device and inode, the same by whatever path it is reached; empty without a
    // folder. A later start finds the program that holds the folder by it.
    QByteArray identity() const;

private:
    enum class Outcome { Locked, Held, Retry, Refused };
    Outcome attempt();
    Fd openLockFile();
    bool isStillInPlace(int fd) const;

    Fd m_folder;
    Fd m_lock;
    QString m_problem;
};
