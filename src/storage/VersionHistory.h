#pragma once

#include "storage/FileOps.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The versions of the data files that were replaced, kept as plain files in the folder "history"
// inside the data folder: history/<stamp>/<file name>, the stamp being the local time of the
// replacement, "2026-12-14T20-30-12", with "-01", "-02"... after a second one within a second. A
// stamp's "reasons.txt" names the files kept for another reason than an ordinary save. Versions
// are hard links where the file system allows it, copies otherwise.
class VersionHistory
{
public:
    enum class Reason {
        Replaced,       // an ordinary save replaced it
        ChangedOutside, // another program had changed it while this one ran
        Rejected,       // its content was rejected at start-up
        DroppedRows,    // it held rows the program does not keep
        BeforeRestore,  // what a restore replaced
    };

    // One kept version: a file of a stamp, with why it was kept.
    struct Version
    {
        QString file;
        Reason reason = Reason::Replaced;
    };

    // One stamp folder: the files one replacement kept.
    struct Stamp
    {
        QString name;
        QList<Version> versions;
    };

    // A version as the keeping rule sees it.
    struct Kept
    {
        QDateTime when;
        QString file;
        Reason reason = Reason::Replaced;
    };

    static const QString FolderName; // "history"
    static const QString ReasonsName; // "reasons.txt"

    // Works in the open data folder dirFd, which stays the caller's.
    explicit VersionHistory(int dirFd);

    // Makes the stamp folder for the replacements about to happen and returns its name. Throws
    // "Cannot create file history".
    QString begin(const QDateTime &now);
    // Keeps the data file diskName as it is now in the stamp folder begun. False when there is no
    // regular file under that name to keep. Throws "Cannot create file history/<stamp>/<name>".
    bool keep(const QString &diskName, Reason reason = Reason::Replaced);
    // Records the reasons and puts the kept versions on disk for good; call it before any of the
    // files is replaced through the save journal (whose folder sync also covers a new history
    // folder). A stamp folder that kept nothing is removed. Throws "Stream write error".
    void finish();

    // Every stamp, oldest first.
    QList<Stamp> stamps() const;
    // Removes the versions the keeping rule lets go.
    void prune(const QDateTime &now);
    // Puts the files of stamp back in the data folder, all or none, through the save journal;
    // the files they replace are kept first under a new stamp, which is returned. Throws
    // "No version <stamp> is kept", "Cannot create file <name>" or "Stream write error".
    QString restore(const QString &stamp, const QDateTime &now);

    // Which versions to keep, for versions listed oldest first: every version of the last 30
    // days; the newest of each file in each week of the last year; the newest of each file
    // however old; and a version kept because it changed outside, was rejected or lost rows,
    // until a newer one of the same file is kept for the same reason.
    static QList<bool> toKeep(const QList<Kept> &versions, const QDateTime &now);

    // How a reason reads in the listing and in reasons.txt; empty for an ordinary save.
    static QString reasonText(Reason reason);

private:
    static Reason reasonFrom(const QString &text);
    static QDateTime timeOf(const QString &stamp);
    QList<Version> versionsIn(int stampFd) const;
    QString diskNameFor(const QString &file) const;

    int m_dirFd;
    FileOps::Fd m_historyFd;
    FileOps::Fd m_stampFd;
    QString m_stamp;
    QList<Version> m_kept;
};
