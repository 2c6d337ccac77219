#pragma once

#include <QElapsedTimer>
#include <QTableView>

class SheetTableModel;

// A week sheet as an ordinary table to mark from the keyboard: the arrows, Home and End, PgUp and
// PgDn move as in any table, Space or a click marks the cell or empties it, and typing an item's
// first letters goes to its row. The marks are the table's selection (see MarkSelectionModel), so
// nothing but Space, a click or a screen reader's action on a cell ever changes one.
class MarkTableView : public QTableView
{
    Q_OBJECT

public:
    explicit MarkTableView(SheetTableModel *model, QWidget *parent = nullptr);

    void keyboardSearch(const QString &typed) override;

signals:
    void markRequested(const QModelIndex &index, bool marked);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void tellCurrentCell();

    SheetTableModel *m_sheet;
    QString m_search;
    QElapsedTimer m_typing;
};
