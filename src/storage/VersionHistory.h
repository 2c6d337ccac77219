#pragma once

#include "storage/FileOps.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The versions of the data files that were replaced, kept as plain files in the folder "history"
// inside the data folder: history/<stamp>/<file name>. A stamp is a sequence number, which gives
// the order the stamps were made in whatever the clock said, and the local time it was made:
// "000042-2026-12-14T20-30-12". Stamps of earlier versions of the program carry the time alone,
// "2026-12-14T20-30-12" with "-01", "-02"... after a second one within a second; they count as
// made before every numbered stamp. A stamp's "reasons.txt" names the files kept for another
// reason than an ordinary save. A stamp is made under a temporary name and renamed into place
// whole, its reasons included, so that a kill never leaves a stamp without its reasons. Versions
// are hard links where the file system allows it, copies otherwise. Only the data files' names
// (and a damaged save journal) are ever kept, listed or put back.
class VersionHistory
{
public:
    enum class Reason {
        Replaced,       // an ordinary save replaced it
        ChangedOutside, // another program had changed it while this one ran
        Rejected,       // its content was rejected at start-up
        DroppedRows,    // it held rows the program does not keep
        BeforeRestore,  // what a restore replaced
        NotSaved,       // a save that failed: what the run would have written
        DamagedJournal, // a save journal that was damaged or not the program's own, not acted on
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
    // How many of the newest versions of each file are kept whatever the clock says, so that a
    // clock set wrong never lets a fresh version go.
    static constexpr int KeptWhateverTheClock = 10;

    // Works in the open data folder dirFd, which stays the caller's.
    explicit VersionHistory(int dirFd);
    // A stamp begun and not finished is dropped, with what it kept so far.
    ~VersionHistory();
    VersionHistory(const VersionHistory &) = delete;
    VersionHistory &operator=(const VersionHistory &) = delete;

    // Begins the stamp for the replacements about to happen and returns its name: the next number
    // after the newest stamp's, and now. Throws "Cannot create file history".
    QString begin(const QDateTime &now);
    // Keeps the data file diskName as it is now in the stamp begun. False when there is no
    // regular file under that name to keep. Throws "Cannot create file history/<stamp>/<name>".
    bool keep(const QString &diskName, Reason reason = Reason::Replaced);
    // Keeps bytes as a version of the data file file in the stamp begun, with the permissions
    // given. Throws "Cannot create file history/<stamp>/<file>".
    void keepContent(const QString &file, const QByteArray &bytes, Reason reason, unsigned mode);
    // Records the reasons and puts the stamp in place, on disk for good; call it before any of the
    // files is replaced through the save journal (whose folder sync also covers a new history
    // folder). A stamp that kept nothing is dropped. Throws "Stream write error" or "Cannot create
    // file history/<stamp>"; the stamp is dropped then.
    void finish();

    // Moves the entry name of the data folder (a save journal not to act on) into a stamp of its
    // own, whatever kind of entry it is, and returns the stamp. Throws as begin() and finish().
    QString keepDamagedJournal(const QString &name, const QDateTime &now);

    // Every stamp, in the order they were made.
    QList<Stamp> stamps() const;
    // Removes the versions the keeping rule lets go: toKeep(), and besides it the
    // KeptWhateverTheClock newest versions of each file stay.
    void prune(const QDateTime &now);
    // Puts the files of stamp back in the data folder, all or none, through the save journal;
    // the files they replace are kept first under a new stamp, which is returned. Throws
    // "No version <stamp> is kept", "Cannot create file <name>" or "Stream write error".
    QString restore(const QString &stamp, const QDateTime &now);
    // Removes what a kill left of stamps being made, and the temporaries inside stamps.
    void removeLeftovers();

    // Which versions to keep by the clock, for versions listed in the order they were made: every
    // version of the last 30 days; the newest of each file in each week of the last year; the
    // newest of each file however old; and a version kept because it changed outside, was
    // rejected, lost rows, was not saved or is a damaged journal, until a newer one of the same
    // file is kept for the same reason. A version is taken to be no older than any version made
    // before it, so a clock set back for a while never makes a fresh version look old.
    static QList<bool> toKeep(const QList<Kept> &versions, const QDateTime &now);

    // How a reason reads in the listing and in reasons.txt; empty for an ordinary save.
    static QString reasonText(Reason reason);
    // The stamp's number: 0 for a stamp of earlier versions, which carries none; -1 for a name
    // that is no stamp.
    static qint64 sequenceOf(const QString &name);

private:
    static Reason reasonFrom(const QString &text);
    static QDateTime timeOf(const QString &stamp);
    QList<Version> versionsIn(int stampFd) const;
    FileOps::Fd openHistory(bool create);
    qint64 nextSequence() const;
    QString kept(const QString &file) const;
    void drop();

    int m_dirFd;
    FileOps::Fd m_historyFd;
    FileOps::Fd m_stampFd;
    QString m_stamp;
    QString m_temporary; // the stamp's name until it is finished
    QList<Version> m_kept;
};
