#pragma once

#include <QItemSelectionModel>

class SheetTableModel;

// The selection of a week table is its marks: a selected cell is a marked one. Every way of
// selecting a cell, a key, a click or a screen reader's action on the cell, asks for the mark
// instead, and the selection follows the marks as they are, wherever they were changed. So Qt's own
// accessible table offers each cell an action that toggles its mark, and tells which are marked.
class MarkSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    explicit MarkSelectionModel(SheetTableModel *model, QObject *parent = nullptr);

    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

signals:
    // The user asks for the cell to be marked (or emptied).
    void markRequested(const QModelIndex &index, bool marked);

private:
    void followMarks();
    void followMarks(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    SheetTableModel *m_sheet;
    bool m_following = false;
};
