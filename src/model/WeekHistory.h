#pragma once

#include <QObject>

class QUndoCommand;
class QUndoStack;
class WeekBook;

// The history of the user's changes to the week, wherever they were made: a mark set or cleared on
// a sheet page or in the Week window, a calculation, a Delete, a weekly total removed. Each is told
// by the book once made and kept as a command on one undo stack, whose undo and redo go through
// the book's own setters.
class WeekHistory : public QObject
{
    Q_OBJECT

public:
    // Starts listening: what the book holds now is where the history begins.
    explicit WeekHistory(WeekBook &book, QObject *parent = nullptr);

    QUndoStack *stack() const { return m_stack; }

private:
    void connectBook();
    // Keeps a change already made; its first redo does nothing.
    void keep(QUndoCommand *done);

    WeekBook &m_book;
    QUndoStack *m_stack;
    // Set while the stack undoes or redoes: those changes are not new ones.
    bool m_replaying = false;

    friend class ReplayedCommand;
};
