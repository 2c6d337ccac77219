/*
 * Wraps the user's edits of the week in undo commands that remember what is needed to go back and
 * leave the work itself to the book. An edit knows both of its texts from construction. The other
 * three fill their record in redo() and hand it back in undo(), so redo() has to run first, as
 * QUndoStack does on a push.
 */
#include "WeekCommands.h"

#include "model/Clock.h"
#include "model/ScoreText.h"
#include "model/SheetWords.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("WeekCommands", text);
}

// The commands that merge with one of their kind.
enum CommandId { TypingId = 1 };

} // namespace

// The old text is read from the sheet here, so the command must be built before the cell is
// written.
CellEditCommand::CellEditCommand(WeekBook &book, WeekBook::Sheet sheet, int col, int row, const QString &text,
                                 bool typed)
    : m_book(book)
    , m_sheet(sheet)
    , m_col(col)
    , m_row(row)
    , m_before(book.sheet(sheet).cell(col, row))
    , m_after(text)
    , m_typed(typed)
{
    name();
}

void CellEditCommand::name()
{
    setText(SheetWords::changeText(m_book.sheet(m_sheet), m_col, m_row, m_before, m_after));
}

void CellEditCommand::redo()
{
    m_book.writeCell(m_sheet, m_col, m_row, m_after);
}

void CellEditCommand::undo()
{
    m_book.writeCell(m_sheet, m_col, m_row, m_before);
}

int CellEditCommand::id() const
{
    return m_typed ? TypingId : -1;
}

bool CellEditCommand::mergeWith(const QUndoCommand *other)
{
    // The stack offers only commands with an equal id, and -1 never merges, so the cast meets
    // another typed edit.
    const auto *next = static_cast<const CellEditCommand *>(other);
    if (next->m_sheet != m_sheet || next->m_col != m_col || next->m_row != m_row)
        return false;
    // m_before stays: "a" to "ab", then "ab" to "abc", becomes "a" to "abc", taken back by one
    // undo.
    m_after = next->m_after;
    name();
    // Typed back to what it was: no change is left to undo.
    setObsolete(m_after == m_before);
    return true;
}

CalculateCommand::CalculateCommand(WeekBook &book)
    : m_book(book)
{
}

void CalculateCommand::redo()
{
    // Counting and stamping happen once, so a later redo brings back the same score and time.
    if (!m_made) {
        m_made = m_book.countWeek();
        m_week = ArchivedWeek::calculated(*m_made, Clock::now());
        setText(tr("Calculate (%1)").arg(scoreText(m_made->score)));
    }
    m_followed = m_book.apply(*m_made, m_week);
}

void CalculateCommand::undo()
{
    m_book.takeBack(*m_made, m_followed);
}

ClearMarksCommand::ClearMarksCommand(WeekBook &book)
    : QUndoCommand(tr("Delete the week's marks"))
    , m_book(book)
{
}

void ClearMarksCommand::redo()
{
    m_clearing = m_book.emptyMarks();
}

void ClearMarksCommand::undo()
{
    m_book.restore(m_clearing);
}

RemoveTotalCommand::RemoveTotalCommand(WeekBook &book, int row)
    : QUndoCommand(tr("Remove the weekly total %1").arg(book.totals()->entry(row)))
    , m_book(book)
{
    m_removal.row = row;
}

void RemoveTotalCommand::redo()
{
    // Only the row goes in; the record that comes back is what undo() needs.
    m_removal = m_book.takeTotal(m_removal.row);
}

void RemoveTotalCommand::undo()
{
    m_book.restoreTotal(m_removal);
}
