#pragma once

#include <QString>
#include <QStringList>

// A short note in the data folder of what the user must hear of a run that could not tell him:
// a save that failed after the program was asked to end, a version kept because another program
// changed a file. The next start shows it once, then removes it.
class FolderNote
{
public:
    static const QString FileName; // ".vivelta-note"

    // Works in the open data folder dirFd, which stays the caller's.
    explicit FolderNote(int dirFd);

    // Adds lines after those not yet shown: every one of them stays, a long one cut short, and the
    // oldest lines of earlier runs make room. False when the note could not be written; error()
    // then gives the system's reason.
    bool add(const QStringList &lines);
    QString error() const { return m_error; }
    // The lines not yet shown, one a line; empty when there is no note.
    QString text() const;
    // The note was shown.
    void remove();

private:
    int m_dirFd;
    QString m_error;
};
