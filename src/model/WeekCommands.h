#pragma once

#include "model/ArchivedWeek.h"
#include "model/WeekBook.h"

#include <QUndoCommand>

#include <optional>

// The user's changes to the week. Each is made by its command's redo() and taken back by its
// undo(), through the book, so the history holds every change whichever view asked for it. Small
// and alike, they share this header as the commands of Qt's undo framework example do.

// A cell's new text, as a view wrote it: a mark set or cleared, or a text typed. Typing on in one
// cell is one change.
class CellEditCommand : public QUndoCommand
{
public:
    CellEditCommand(WeekBook &book, WeekBook::Sheet sheet, int col, int row, const QString &text, bool typed);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void name();

    WeekBook &m_book;
    WeekBook::Sheet m_sheet;
    int m_col;
    int m_row;
    QString m_before;
    QString m_after;
    bool m_typed;
};

// Calculate: the week's score, and when it is kept, its total and the running total; and the week
// in the archive, as this calculation found it when it was first made.
class CalculateCommand : public QUndoCommand
{
public:
    explicit CalculateCommand(WeekBook &book);

    void redo() override;
    void undo() override;

private:
    WeekBook &m_book;
    std::optional<WeekBook::Calculation> m_made;
    ArchivedWeek m_week;
    bool m_followed = true; // the archive took the week
};

// Delete: every mark of the three sheets emptied, and the week score back to 0.
class ClearMarksCommand : public QUndoCommand
{
public:
    explicit ClearMarksCommand(WeekBook &book);

    void redo() override;
    void undo() override;

private:
    WeekBook &m_book;
    WeekBook::Clearing m_clearing;
};

// A weekly total taken off the list and the running total, and its week in the archive marked
// removed.
class RemoveTotalCommand : public QUndoCommand
{
public:
    RemoveTotalCommand(WeekBook &book, int row);

    void redo() override;
    void undo() override;

private:
    WeekBook &m_book;
    WeekBook::TotalRemoval m_removal;
};
