/*
 * Turns the changes the book reports into commands on an undo stack. Each signal builds one
 * command, and keep() pushes it. On undo or redo the command calls the book with m_replaying set,
 * so a report arriving meanwhile is recognised as an echo and dropped. The commands hold
 * references to the history, and through it to the book, so both must outlive them.
 */
#include "WeekHistory.h"

#include "model/ScoreText.h"
#include "model/WeekBook.h"
#include "model/WeekScore.h"

#include <QUndoStack>

#include <utility>

// A change the book has already made when the history hears of it: the stack's first redo is the
// change itself, so it does nothing; later undos and redos replay it through the book.
class ReplayedCommand : public QUndoCommand
{
public:
    ReplayedCommand(WeekHistory &history, const QString &text)
        : QUndoCommand(text)
        , m_history(history)
    {
    }

    // Final, like redo(), so that no subclass can reach the book without the flag set; subclasses
    // supply only takeBack() and makeAgain().
    void undo() final
    {
        replay([this] { takeBack(); });
    }
    void redo() final
    {
        // The exchange yields true once and false ever after, so just the redo made by the push is
        // skipped.
        if (!std::exchange(m_firstRedo, false))
            replay([this] { makeAgain(); });
    }

protected:
    // WeekHistory befriends this class alone, and friendship is not inherited, so the derived
    // commands get the book from here.
    WeekBook &book() const { return m_history.m_book; }
    virtual void takeBack() = 0;
    virtual void makeAgain() = 0;

private:
    template<typename Step> void replay(Step step)
    {
        // The former value is put back rather than false, so a replay inside another would not end
        // the outer one early.
        const bool was = std::exchange(m_history.m_replaying, true);
        step();
        m_history.m_replaying = was;
    }

    WeekHistory &m_history;
    bool m_firstRedo = true;
};

namespace {

// Column 0 holds the row's title. A blank one falls back to the row number counted from 1: row 4
// reads "row 5".
QString itemName(const WeekBook &book, WeekBook::Sheet sheet, int row)
{
    const QString name = book.sheet(sheet).cell(0, row).trimmed();
    return name.isEmpty() ? QObject::tr("row %1").arg(row + 1) : name;
}

QString dayName(int col)
{
    static const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Columns 1 to 7 are Monday to Sunday. Others are numbered from 1, so the title column 0 reads
    // "column 1".
    return col >= 1 && col <= 7 ? QString::fromLatin1(days[col - 1]) : QObject::tr("column %1").arg(col + 1);
}

class EditCommand : public ReplayedCommand
{
public:
    EditCommand(WeekHistory &history, WeekBook::Sheet sheet, int col, int row, QString before, QString after,
                const QString &text)
        : ReplayedCommand(history, text)
        , m_sheet(sheet)
        , m_col(col)
        , m_row(row)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }

private:
    // Both ways write a whole stored text, so the result does not depend on what the cell holds at
    // that moment.
    void takeBack() override { book().sheet(m_sheet).setCell(m_col, m_row, m_before); }
    void makeAgain() override { book().sheet(m_sheet).setCell(m_col, m_row, m_after); }

    WeekBook::Sheet m_sheet;
    int m_col;
    int m_row;
    QString m_before;
    QString m_after;
};

class CalculationCommand : public ReplayedCommand
{
public:
    CalculationCommand(WeekHistory &history, const WeekBook::Calculation &calculation)
        : ReplayedCommand(history, QObject::tr("Calculate (%1)").arg(scoreText(calculation.score)))
        , m_calculation(calculation)
    {
    }

private:
    void takeBack() override { book().takeBack(m_calculation); }
    void makeAgain() override { book().repeat(m_calculation); }

    WeekBook::Calculation m_calculation;
};

class ClearingCommand : public ReplayedCommand
{
public:
    ClearingCommand(WeekHistory &history, WeekBook::Clearing clearing)
        : ReplayedCommand(history, QObject::tr("Delete the week's marks"))
        , m_clearing(std::move(clearing))
    {
    }

private:
    void takeBack() override { book().restore(m_clearing); }
    // Making it again clears whatever marks stand then; the stored record serves the undo alone.
    void makeAgain() override { book().clearMarks(); }

    WeekBook::Clearing m_clearing;
};

class TotalRemovalCommand : public ReplayedCommand
{
public:
    TotalRemovalCommand(WeekHistory &history, const WeekBook::TotalRemoval &removal)
        : ReplayedCommand(history, QObject::tr("Remove the weekly total %1").arg(removal.entry))
        , m_removal(removal)
    {
    }

private:
    void takeBack() override { book().restoreTotal(m_removal); }
    // The row number suffices because the stack replays in order: the list stands again as it did
    // when the row was recorded, provided its changes went through the history.
    void makeAgain() override { book().removeTotal(m_removal.row); }

    WeekBook::TotalRemoval m_removal;
};

} // namespace

// The stack is a child of the history, so the commands are deleted along with the object they
// refer to. The signals are connected before reportEdits() is called, so a listener is already in
// place for the first report.
WeekHistory::WeekHistory(WeekBook &book, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_stack(new QUndoStack(this))
{
    connectBook();
    m_book.reportEdits();
}

void WeekHistory::connectBook()
{
    connect(&m_book, &WeekBook::cellEdited, this,
            [this](WeekBook::Sheet sheet, int col, int row, const QString &before, const QString &after) {
                const QString where = tr("%1 on %2").arg(itemName(m_book, sheet, row), dayName(col));
                // The new text decides first: a mark written over anything is "Mark", a mark
                // replaced by anything else is "Clear", and the rest is "Edit". The names are read
                // now, so renaming the row later leaves the command's text as it was.
                const QString text = isMark(after) ? tr("Mark %1").arg(where)
                    : isMark(before)               ? tr("Clear the mark of %1").arg(where)
                                                   : tr("Edit %1").arg(where);
                keep(new EditCommand(*this, sheet, col, row, before, after, text));
            });
    connect(&m_book, &WeekBook::calculationMade, this,
            [this](const WeekBook::Calculation &calculation) { keep(new CalculationCommand(*this, calculation)); });
    connect(&m_book, &WeekBook::marksCleared, this,
            [this](const WeekBook::Clearing &clearing) { keep(new ClearingCommand(*this, clearing)); });
    connect(&m_book, &WeekBook::totalRemoved, this,
            [this](const WeekBook::TotalRemoval &removal) { keep(new TotalRemovalCommand(*this, removal)); });
}

// Takes ownership of the command, by deleting it or by giving it to the stack. A push during a
// replay would record the same change twice and discard the commands still waiting to be redone.
void WeekHistory::keep(QUndoCommand *done)
{
    if (m_replaying) {
        delete done;
        return;
    }
    m_stack->push(done);
}
