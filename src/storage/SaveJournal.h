#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Puts the files of one save in place all together or not at all. The caller writes and syncs
// every new file under a temporary name in the folder first; commit() then records the set of
// renames durably in a small journal file in the folder, renames, and removes the journal. A
// start that finds a journal calls recover() before it reads anything: the save is finished when
// every new file is still there, and undone otherwise, so after a kill at any moment the files
// are all old or all new.
//
// Anything in the folder may have been put there by someone else, the journal too. A journal is
// acted on only when it is whole and names nothing but the program's own names: the data files
// and the week archive's files (see ArchivePaths), and their temporaries in the program's exact
// form beside them. A file is renamed or removed only when it is the very file (device and inode)
// the journal recorded.
class SaveJournal
{
public:
    // One file of a save: its new content, complete and synced, under a temporary name beside it,
    // and the data file that it replaces (or creates); a file the save removes has no temporary.
    // Names of the archive's files are paths in the data folder ("weeks/2026.csv").
    struct Rename
    {
        QString temporary;
        QString target;
    };

    enum class Recovery {
        None,       // no journal: the last save ended
        Completed,  // the save was finished: every file is new
        RolledBack, // a new file was lost: every file is old again
        Discarded,  // the journal was damaged or not the program's own: nothing was done by it; it
                    // is kept in the history and told in the folder's note
    };

    // Where a data file of a save cut short stands once recover() has run: the entry of the folder
    // that holds that content now (the target itself, its new file under the temporary name, or
    // the old content's second name), known by device and inode; no entry when the file will not
    // exist then.
    struct Source
    {
        QString target;
        QString entry;
        quint64 device = 0;
        quint64 inode = 0;
    };
    struct Outcome
    {
        // False when recover() would leave files it cannot vouch for: a save of an earlier
        // version to undo, or an old file gone.
        bool known = true;
        // The files the journal names; every other file stays as it stands.
        QList<Source> sources;
    };

    static const QString FileName; // ".vivelta-journal"

    // Works in the open folder dirFd, which stays the caller's.
    explicit SaveJournal(int dirFd);

    // Puts every temporary in place of its target, all or none. Throws "Cannot create file
    // <target>" or "Stream write error"; the old files then stay (when even putting them back
    // fails, the journal stays and the next start finishes undoing the save). The temporaries are
    // used up either way.
    void commit(const QList<Rename> &renames);
    // Finishes or undoes a save that a kill cut short. Throws "Cannot create file <name>" when a
    // file cannot be put back; the journal then stays for the next attempt.
    Recovery recover();
    // What recover() would leave, found without changing anything: a reader that may not write
    // the folder reads a save that a kill cut short as the next start will have it.
    Outcome outcome() const;

    // For tests: called after every step that changes the folder, so a kill can be placed there.
    void setStepHook(std::function<void()> hook) { m_stepHook = std::move(hook); }

private:
    struct Entry;
    enum class State { Done, Pending, Lost };

    QList<Entry> prepare(const QList<Rename> &renames);
    void keepOld(Entry &entry);
    QByteArray journalText(const QList<Entry> &entries) const;
    static bool parse(const QByteArray &text, QList<Entry> &entries);
    static bool isOwnEntry(const Entry &entry);
    void keepDamaged();
    State stateOf(const Entry &entry) const;
    bool isOldFile(const Entry &entry) const;
    void complete(const QList<Entry> &entries);
    void rollBack(const QList<Entry> &entries);
    void finish(const QList<Entry> &entries);
    void dropTemporaries(const QList<Entry> &entries);
    bool syncFolder();
    bool syncFolders(const QList<Entry> &entries);
    void step();

    int m_dirFd;
    std::function<void()> m_stepHook;
};
