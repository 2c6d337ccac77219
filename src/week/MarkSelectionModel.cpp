/*
 * Turns requests to select cells into markRequested signals, and copies the sheet's marks into the
 * base selection. A request leaves the selection as it is; followMarks writes it when the model
 * reports a change, with m_following raised so that select passes through to the base class.
 */
#include "MarkSelectionModel.h"

#include "model/SheetTableModel.h"

#include <utility>

MarkSelectionModel::MarkSelectionModel(SheetTableModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
    , m_sheet(model)
{
    connect(model, &QAbstractItemModel::dataChanged, this,
            qOverload<const QModelIndex &, const QModelIndex &>(&MarkSelectionModel::followMarks));
    connect(model, &QAbstractItemModel::modelReset, this, qOverload<>(&MarkSelectionModel::followMarks));
    followMarks();
}

void MarkSelectionModel::select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void MarkSelectionModel::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    if (m_following) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    // Clearing the others is no wish of the user's: a mark goes only by its own cell.
    const bool toggle = command.testFlag(Toggle);
    const bool add = command.testFlag(Select);
    const bool remove = command.testFlag(Deselect);
    if (!toggle && !add && !remove)
        return;
    for (const QModelIndex &index : selection.indexes()) {
        const bool marked = m_sheet->isMarked(index);
        // Toggle wins over the other flags and asks for the opposite; Select asks for a mark,
        // Deselect alone for none. A cell already as wanted sends nothing.
        const bool wanted = toggle ? !marked : add;
        if (wanted != marked)
            emit markRequested(index, wanted);
    }
}

void MarkSelectionModel::followMarks()
{
    if (m_sheet->rowCount() == 0) {
        // clearSelection goes through the virtual select, which would ask for marks to be removed
        // if the flag were down.
        const bool was = std::exchange(m_following, true);
        clearSelection();
        m_following = was;
        return;
    }
    followMarks(m_sheet->index(0, 0), m_sheet->index(m_sheet->rowCount() - 1, m_sheet->columnCount() - 1));
}

void MarkSelectionModel::followMarks(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    QItemSelection marked;
    QItemSelection unmarked;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
            const QModelIndex cell = m_sheet->index(row, col);
            (m_sheet->isMarked(cell) ? marked : unmarked).select(cell, cell);
        }
    }
    // The old value is put back rather than false, so a nested call does not lower the flag for
    // the outer one.
    const bool was = std::exchange(m_following, true);
    QItemSelectionModel::select(unmarked, Deselect);
    QItemSelectionModel::select(marked, Select);
    m_following = was;
}
