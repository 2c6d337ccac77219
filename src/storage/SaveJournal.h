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
class SaveJournal
{
public:
    // One file of a save: its new content, complete and synced, under a temporary name in the
    // folder, and the name in the folder that it replaces (or creates).
    struct Rename
    {
        QString temporary;
        QString target;
    };

    enum class Recovery {
        None,       // no journal: the last save ended
        Completed,  // the save was finished: every file is new
        RolledBack, // a new file was lost: every file is old again
        Discarded,  // the journal was unreadable and removed; no file had been touched
    };

    // Every name in the folder that is not a temporary's: the leftover clean-up never removes it.
    static const QString FileName;

    // Works in the open folder dirFd, which stays the caller's.
    explicit SaveJournal(int dirFd);

    // Puts every temporary in place of its target, all or none. Throws "Cannot create file
    // <target>" or "Stream write error"; the old files then stay (or, when only the last sync of
    // the folder failed, the journal stays and the next start finishes the save). The temporaries
    // are used up either way.
    void commit(const QList<Rename> &renames);
    // Finishes or undoes a save that a kill cut short. Throws "Cannot create file <name>" when a
    // file cannot be put back; the journal then stays for the next attempt.
    Recovery recover();

    // For tests: called after every step that changes the folder, so a kill can be placed there.
    void setStepHook(std::function<void()> hook) { m_stepHook = std::move(hook); }

private:
    struct Entry;
    enum class State { Done, Pending, Lost };

    QList<Entry> prepare(const QList<Rename> &renames);
    void keepOld(Entry &entry);
    QByteArray journalText(const QList<Entry> &entries) const;
    static bool parse(const QByteArray &text, QList<Entry> &entries);
    State stateOf(const Entry &entry) const;
    void complete(const QList<Entry> &entries);
    void rollBack(const QList<Entry> &entries);
    void finish(const QList<Entry> &entries);
    void dropTemporaries(const QList<Entry> &entries);
    bool syncFolder();
    void step();

    int m_dirFd;
    std::function<void()> m_stepHook;
};
